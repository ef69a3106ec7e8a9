#!/usr/bin/env bash
# First-run step (the installer's part): makes the user's data folder, copies the
# preset profile files into it and writes "polku" into the index file. Never
# overwrites a file the user already has.
#   usage: first-run.sh [data-folder]   (default: $XDG_DATA_HOME/lumora)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Presets live in the source tree beside scripts/, or in share/lumora/presets of
# the installation prefix (this script is installed as libexec/lumora/lumora-first-run).
presets="${LUMORA_PRESETS:-}"
for p in "$here/../data/presets" "$here/../../share/lumora/presets" /usr/share/lumora/presets; do
  [ -z "$presets" ] && [ -d "$p" ] && presets="$p"
done
[ -n "$presets" ] || { echo "first-run: preset profile files not found" >&2; exit 1; }
data="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/lumora}"
conf="${XDG_CONFIG_HOME:-$HOME/.config}/lumora"
mkdir -p "$data" "$conf"
for f in "$presets"/*; do
  [ -e "$data/$(basename "$f")" ] || cp "$f" "$data/"
done
ini="$conf/lumora.ini"
if ! grep -qi '^[[:space:]]*polku[[:space:]]*=' "$ini" 2>/dev/null; then
  if [ -s "$ini" ]; then
    # Put the key into an existing [Lumora] section, or add the section.
    if grep -qi '^\[lumora\]' "$ini"; then
      sed -i "0,/^\[[Ll][Uu][Mm][Oo][Rr][Aa]\]/s||&\r\npolku=$data/|" "$ini"
    else
      printf '[Lumora]\r\npolku=%s/\r\n' "$data" >> "$ini"
    fi
  else
    printf '[Lumora]\r\npolku=%s/\r\nAsetustiedosto=gsm.ini\r\n' "$data" > "$ini"
  fi
fi
echo "Lumora data folder: $data"
echo "Index file:         $ini"
