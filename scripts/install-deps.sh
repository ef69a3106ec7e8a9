#!/usr/bin/env bash
# Installs the Debian packages Lumora needs to build, test and run, if missing.
#   usage: install-deps.sh [packaging] [package-checks] [checks]
#   packaging       also what makes the Debian packages (scripts/package.sh)
#   package-checks  also what checks them (scripts/package.sh --check)
#   checks          also the format and code checks (scripts/check-format.sh,
#                   scripts/check-tidy.sh): clang-format and clang-tidy 14
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config ccache qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
      qt6-serialport-dev xvfb xauth python3 libsmpp34-dev libgammu-dev)
for group in "$@"; do
  case "$group" in
    packaging) pkgs+=(debhelper dpkg-dev) ;;
    package-checks) pkgs+=(lintian appstream desktop-file-utils) ;;
    checks) pkgs+=(clang-format-14 clang-tidy-14) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
