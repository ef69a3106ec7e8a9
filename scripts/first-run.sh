#!/usr/bin/env bash
# First-run step (the installer's part): makes the user's data folder, copies the
# preset profile files into it, puts a small demo recipient directory and both
# editions' help files there and writes "polku" into the index file. Never
# overwrites a file the user already has. With --data-only it fills the data
# folder and leaves the index file alone (the program, when it settles a data
# folder of its own, stores "polku" itself).
#   usage: first-run.sh [--edition fi|sv] [--data-only] [data-folder]
#          (edition default fi; data folder default $XDG_DATA_HOME/lumora)
set -euo pipefail
# Everything made here holds or leads to personal data: folders for the owner
# only (0700), files 0600 unless given a mode of their own below.
umask 077
here="$(cd "$(dirname "$0")" && pwd)"
usage() { echo "usage: first-run.sh [--edition fi|sv] [--data-only] [data-folder]" >&2; exit 2; }
edition=fi
data_only=false
folder=""
while [ $# -gt 0 ]; do
  case "$1" in
    --edition) [ $# -ge 2 ] || usage; edition=$2; shift 2 ;;
    --edition=*) edition=${1#--edition=}; shift ;;
    --data-only) data_only=true; shift ;;
    --) shift; [ $# -le 1 ] || usage; folder=${1:-}; shift $# ;;
    -*) usage ;;
    *) [ -z "$folder" ] || usage; folder=$1; shift ;;
  esac
done
case "$edition" in fi|sv) ;; *) echo "first-run: unknown edition '$edition' (fi or sv)" >&2; exit 2 ;; esac
# Presets live in the source tree beside scripts/, or in share/lumora/presets of
# the installation prefix (this script is installed as libexec/lumora/lumora-first-run).
presets="${LUMORA_PRESETS:-}"
for p in "$here/../data/presets" "$here/../../share/lumora/presets" /usr/share/lumora/presets; do
  [ -z "$presets" ] && [ -d "$p" ] && presets="$p"
done
[ -n "$presets" ] || { echo "first-run: preset profile files not found" >&2; exit 1; }
data="${folder:-${XDG_DATA_HOME:-$HOME/.local/share}/lumora}"
data="${data%/}"
conf="${XDG_CONFIG_HOME:-$HOME/.config}/lumora"
if ! python3 -c 'import sys; sys.argv[1].encode("cp1252")' "$data/" 2>/dev/null; then
  echo "first-run: the data folder $data/ has characters Windows-1252 cannot hold;" \
       "give another folder: first-run.sh FOLDER" >&2
  exit 1
fi
mkdir -p "$data"
$data_only || mkdir -p "$conf"
for f in "$presets"/*; do
  # Profile files may come to hold a password: owner only.
  [ -e "$data/$(basename "$f")" ] || install -m 600 "$f" "$data/"
done

# Both editions' help files under their own names (lumora_fi.hlp,
# lumora_sv.hlp): each edition opens its own, so one data folder serves both.
# Like the presets they are found in the source tree or in share/lumora/help of
# the prefix. A file already there stays (a user's own lumora.hlp too, which an
# edition opens when its own file is missing); a missing help file only leaves
# help empty.
help="${LUMORA_HELP_DIR:-}"
for h in "$here/../data/help" "$here/../../share/lumora/help" /usr/share/lumora/help; do
  [ -z "$help" ] && [ -f "$h/lumora_$edition.hlp" ] && help="$h"
done
for e in fi sv; do
  if [ -e "$data/lumora_$e.hlp" ]; then
    continue
  elif [ -n "$help" ] && [ -f "$help/lumora_$e.hlp" ]; then
    install -m 644 "$help/lumora_$e.hlp" "$data/lumora_$e.hlp"
  elif [ "$e" = "$edition" ] && [ ! -e "$data/lumora.hlp" ]; then
    echo "first-run: help file lumora_$e.hlp not found; Help will say so" >&2
  fi
done

# Demo recipients in two groups (KUORO, TYÖ): fixed 102-byte records (number 20, name 50, three groups of
# 10, a 16-bit mark 0), text in Windows-1252.
if [ ! -e "$data/vastaan.dat" ]; then
  python3 - "$data/vastaan.dat" <<'PY'
import os, sys
people = [
    ("0401234567", "Aalto Anna", "KUORO", "TYÖ", ""),
    ("0402345678", "Berg Bertil", "KUORO", "", ""),
    ("0503456789", "Heikkinen Heikki", "TYÖ", "", ""),
    ("0454567890", "Korhonen Kaisa", "KUORO", "", ""),
    ("0405678901", "Lindqvist Lena", "KUORO", "TYÖ", ""),
    ("0506789012", "Mäkinen Matti", "TYÖ", "", ""),
    ("0447890123", "Nieminen Noora", "", "", ""),
    ("0408901234", "Salo Sami", "TYÖ", "", ""),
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

if $data_only; then
  echo "Lumora data folder: $data/"
  exit 0
fi
ini="$conf/lumora.ini"
# The index file is Windows-1252 text with CR LF line ends; the data folder is
# written into it in that code page, so a home folder with "ä" or "ö" works. A
# folder the code page cannot spell cannot be stored: say so and stop.
python3 - "$ini" "$data/" <<'PY'
import os, sys
ini, folder = sys.argv[1], sys.argv[2]
try:
    value = folder.encode("cp1252")
except UnicodeEncodeError:
    sys.exit("first-run: the data folder %r has characters Windows-1252 cannot hold; "
             "give another folder: first-run.sh FOLDER" % folder)
try:
    with open(ini, "rb") as f:
        old = f.read()
except FileNotFoundError:
    old = None
if old is None or not old.strip():
    text = b"[Lumora]\r\npolku=" + value + b"\r\nAsetustiedosto=gsm.ini\r\n"
else:
    lines = old.split(b"\n")
    section = None
    for line in lines:
        t = line.strip()
        if t.startswith(b"[") and b"]" in t:
            section = t[1:t.index(b"]")].strip().lower()
        elif section == b"lumora" and b"=" in t and t.split(b"=", 1)[0].strip().lower() == b"polku":
            sys.exit(0)  # the user's own setting stays
    # Put the key into an existing [Lumora] section, or add the section.
    for i, line in enumerate(lines):
        t = line.strip()
        if t.startswith(b"[") and t[1:].split(b"]", 1)[0].strip().lower() == b"lumora":
            lines.insert(i + 1, b"polku=" + value + b"\r")
            break
    else:
        if lines[-1] != b"":
            lines[-1] += b"\r"
            lines.append(b"")
        lines[-1:] = [b"[Lumora]\r", b"polku=" + value + b"\r", b""]
    text = b"\n".join(lines)
tmp = ini + ".tmp"
with open(tmp, "wb") as f:
    f.write(text)
os.replace(tmp, ini)
PY
echo "Lumora data folder: $data/"
echo "Index file:         $ini"
