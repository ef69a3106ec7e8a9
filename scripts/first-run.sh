#!/usr/bin/env bash
# First-run step (the installer's part): makes the user's data folder, copies the
# preset profile files into it, puts a small demo recipient directory there and
# writes "polku" into the index file. Never overwrites a file the user already has.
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
data="${data%/}"
conf="${XDG_CONFIG_HOME:-$HOME/.config}/lumora"
mkdir -p "$data" "$conf"
for f in "$presets"/*; do
  # Profile files may come to hold a password: owner only.
  [ -e "$data/$(basename "$f")" ] || install -m 600 "$f" "$data/"
done

# Demo recipients: fixed 102-byte records (number 20, name 50, three groups of
# 10, a 16-bit mark 0), text in Windows-1252.
if [ ! -e "$data/vastaan.dat" ]; then
  python3 - "$data/vastaan.dat" <<'PY'
import os, sys
people = [
    ("0401234567", "Aalto Anna", "KUORO", "TYÖ", ""),
    ("0402345678", "Berg Bertil", "KUORO", "", ""),
    ("0503456789", "Heikkinen Heikki", "TYÖ", "SEURA", ""),
    ("0454567890", "Korhonen Kaisa", "SEURA", "", ""),
    ("0405678901", "Lindqvist Lena", "KUORO", "SEURA", "TYÖ"),
    ("0506789012", "Mäkinen Matti", "TYÖ", "", ""),
    ("0447890123", "Nieminen Noora", "", "", ""),
    ("0408901234", "Salo Sami", "SEURA", "", ""),
    ("0409012345", "Virtanen Ville", "KUORO", "", ""),
    ("0500123456", "Öhman Örjan", "TYÖ", "", ""),
]
out = bytearray()
for fields in people:
    for text, width in zip(fields, (20, 50, 10, 10, 10)):
        out += text.encode("cp1252").ljust(width, b" ")
    out += b"\0\0"
tmp = sys.argv[1] + ".tmp"
with open(tmp, "wb") as f:
    f.write(out)
os.replace(tmp, sys.argv[1])
PY
fi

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
echo "Lumora data folder: $data/"
echo "Index file:         $ini"
