#!/usr/bin/env bash
# The first-run step: the index file names the data folder in Windows-1252 with
# CR LF, the presets and the demo directory are put there, and a second run or a
# user's own files are never overwritten.
#   usage: first-run-check.sh path/to/first-run.sh
set -euo pipefail
script=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/Päivi Öberg" XDG_CONFIG_HOME="" XDG_DATA_HOME=""
mkdir -p "$HOME"
ini="$HOME/.config/lumora/lumora.ini"
data="$HOME/.local/share/lumora"

(umask 022; "$script" >/dev/null) || fail "first run"
expected=$(printf '[Lumora]\r\npolku=%s/\r\nAsetustiedosto=gsm.ini\r\n' "$data" | iconv -f UTF-8 -t CP1252)
[ "$(cat "$ini")" = "$expected" ] || { od -c "$ini" >&2; fail "index file"; }
for f in DTP2.ini asetus.ini at.ini dms.ini gsm.ini tcp.ini; do
  [ -f "$data/$f" ] || fail "$f not copied"
done
# Personal data for the owner only, whatever the umask.
for p in "$data" "$HOME/.config/lumora" "$HOME/.local/share"; do
  [ "$(stat -c %a "$p")" = 700 ] || fail "$p is $(stat -c %a "$p"), not 700"
done
for p in "$data"/*.ini "$data/vastaan.dat" "$ini"; do
  [ "$(stat -c %a "$p")" = 600 ] || fail "$p is $(stat -c %a "$p"), not 600"
done

# The demo directory: whole 102-byte records, names in Windows-1252, two groups,
# every record unmarked.
size=$(stat -c %s "$data/vastaan.dat")
[ "$size" -gt 0 ] && [ $((size % 102)) -eq 0 ] || fail "vastaan.dat is $size bytes"
python3 - "$data/vastaan.dat" <<'PY' || fail "demo directory"
import sys
raw = open(sys.argv[1], "rb").read()
groups, names = set(), []
for i in range(0, len(raw), 102):
    r = raw[i:i + 102]
    assert r[100:102] == b"\0\0", "record %d is marked" % (i // 102)
    assert r[:20].decode("cp1252").strip().isdigit(), r[:20]
    names.append(r[20:70].decode("cp1252").rstrip())
    for g in (r[70:80], r[80:90], r[90:100]):
        if g.strip():
            groups.add(g.decode("cp1252").strip())
assert len(groups) == 2, groups
assert "Mäkinen Matti" in names, names
PY

# Nothing is overwritten: a changed profile, a changed index file, the directory.
printf 'oma\r\n' > "$data/gsm.ini"
printf '[Lumora]\r\npolku=/muualla/\r\n' > "$ini"
before=$(md5sum "$data/vastaan.dat")
"$script" >/dev/null || fail "second run"
[ "$(cat "$data/gsm.ini")" = "$(printf 'oma\r\n')" ] || fail "profile overwritten"
[ "$(cat "$ini")" = "$(printf '[Lumora]\r\npolku=/muualla/\r\n')" ] || fail "polku overwritten"
[ "$(md5sum "$data/vastaan.dat")" = "$before" ] || fail "directory overwritten"

# An index file without the key gets it inside its own [Lumora] section; its
# other lines stay.
printf '[Sarjaportit]\r\nCOM1=/dev/ttyUSB0\r\n[Lumora]\r\nlähettäjä=0401\r\n' | iconv -t CP1252 > "$ini"
"$script" >/dev/null || fail "third run"
expected=$(printf '[Sarjaportit]\r\nCOM1=/dev/ttyUSB0\r\n[Lumora]\r\npolku=%s/\r\nlähettäjä=0401\r\n' "$data" \
           | iconv -t CP1252)
[ "$(cat "$ini")" = "$expected" ] || { od -c "$ini" >&2; fail "key added to an existing index file"; }

# Both help files under their own names, whichever edition runs it; never over a
# file that is there.
help_dir=$(cd "$(dirname "$script")/../data/help" && pwd)
for e in fi sv; do
  cmp -s "$help_dir/lumora_$e.hlp" "$data/lumora_$e.hlp" || fail "help lumora_$e.hlp not copied"
  [ "$(stat -c %a "$data/lumora_$e.hlp")" = 644 ] || fail "help file mode $(stat -c %a "$data/lumora_$e.hlp")"
done
[ ! -e "$data/lumora.hlp" ] || fail "lumora.hlp made"
printf '<p>oma ohje</p>' > "$data/lumora_sv.hlp"
"$script" --edition sv >/dev/null || fail "run with --edition sv"
[ "$(cat "$data/lumora_sv.hlp")" = '<p>oma ohje</p>' ] || fail "help file overwritten"
other="$root/toinen"
"$script" "$other" --edition sv >/dev/null || fail "folder, then --edition sv"
cmp -s "$help_dir/lumora_sv.hlp" "$other/lumora_sv.hlp" || fail "Swedish help not copied"
"$script" --edition=fi "$root/kolmas" >/dev/null || fail "--edition=fi, then folder"
cmp -s "$help_dir/lumora_fi.hlp" "$root/kolmas/lumora_fi.hlp" || fail "Finnish help not copied for --edition=fi"
# Wrong usage is refused before anything is made.
for args in "--edition de" "--edition" "--lang fi" "$root/a $root/b"; do
  # shellcheck disable=SC2086
  if "$script" $args >/dev/null 2>&1; then fail "accepted: first-run.sh $args"; fi
done
[ ! -e "$root/a" ] && [ ! -e "$root/b" ] || fail "made a folder on wrong usage"
# Without a help file to copy the rest still runs, and says why help is missing.
fake=$(mktemp -d)
cp "$script" "$fake/first-run.sh"
warning=$(LUMORA_PRESETS="$(dirname "$script")/../data/presets" LUMORA_HELP_DIR="$fake" bash "$fake/first-run.sh" "$root/ilman" 2>&1 >/dev/null) \
  || fail "first run without help files"
rm -rf "$fake"
[ -f "$root/ilman/gsm.ini" ] || fail "presets not copied without help files"
[ ! -e "$root/ilman/lumora_fi.hlp" ] || fail "help file from nowhere"
echo "$warning" | grep -q "lumora_fi.hlp" || fail "no word about the missing help file: $warning"

# A folder the code page cannot spell is refused before anything is made.
if "$script" "$root/数据" 2>/dev/null; then fail "accepted an unstorable folder"; fi
[ ! -e "$root/数据" ] || fail "made the unstorable folder"
echo "first run OK"
