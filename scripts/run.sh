#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder and starts Lumora.
#   usage: run.sh [fi|sv]   (Finnish edition lumoraf by default, Swedish lumoras)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/first-run.sh
build="${LUMORA_BUILD_DIR:-build}"
exe="$build/src/shell/lumoraf"
[ "${1:-fi}" = "sv" ] && exe="$build/src/shell/lumoras"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Lumora is a desktop program; on a machine without a display run it"
  echo "under a virtual one, for example:  xvfb-run -a $exe"
  exit 1
fi
exec "$exe"
