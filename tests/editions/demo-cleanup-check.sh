#!/usr/bin/env bash
# The demo puts COM1 to COM3 of the index file, and the phone profile's port it
# pointed at COM3, back as they were when it ends,
# whether the program ends by itself or the demo is stopped by a signal. The
# program and the simulators are stand-ins here: the check is about the index
# file, not about sending.
#   usage: demo-cleanup-check.sh path/to/run.sh
set -uo pipefail
[ -n "${TRACE:-}" ] && set -x
fail() { echo "FAIL: $*" >&2; exit 1; }
run=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" \
       XDG_RUNTIME_DIR="$root/run" DISPLAY=:0 LUMORA_SKIP_BUILD=1 LUMORA_BUILD_DIR="$root/build"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
ini="$XDG_CONFIG_HOME/lumora/lumora.ini"
seen="$root/seen"

# Stand-ins: the modem simulator makes its link, the card simulator names its
# device, the SMPP server waits; the program notes the ports it was given and
# ends, or waits to be stopped when $root/wait exists.
stand_in() { mkdir -p "$(dirname "$1")"; printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"; chmod +x "$1"; }
stand_in "$root/build/tools/simulator/lumora-sim" \
  'while [ $# -gt 0 ]; do [ "$1" = --link ] && ln -sfn /dev/null "$2"; shift; done; exec sleep 300'
stand_in "$root/build/tools/cardsim/lumora-cardsim" 'echo /dev/zero; exec sleep 300'
stand_in "$root/build/tools/smppserver/lumora_smppserver" 'exec sleep 300'
atini="$XDG_DATA_HOME/lumora/at.ini"
for name in lumoraf lumoras; do
  stand_in "$root/build/src/shell/$name" \
    "grep -a '^portti=' '$atini' | tr -d '\\r' >'$seen.at'; grep -a '^COM[12]=' '$ini' | tr -d '\\r' | sort >'$seen'; [ -e '$root/wait' ] && exec sleep 300; exit 0"
done
bash "$(dirname "$run")/first-run.sh" >/dev/null || fail "first-run"
cp "$ini" "$root/base"

# Rows: how the demo ends | [Sarjaportit] before the demo ("-" none) | what the
# program must have seen. "\n" in a row is a line end (CR LF in the file).
com1="COM1=$XDG_RUNTIME_DIR/lumora-com1"
com2="COM2=$XDG_RUNTIME_DIR/lumora-com2"
while IFS='|' read -r ending section expect_seen; do
  rm -f "$root/wait" "$seen"
  { cat "$root/base"; [ "$section" = - ] || printf "$section" | sed 's/$/\r/'; } >"$ini"
  before=$(od -c "$ini") mode=$(stat -c %a "$ini") at_before=$(od -c "$atini")
  if [ "$ending" = exits ]; then
    bash "$run" >/dev/null 2>&1 || fail "$ending/$section: demo failed"
  else
    touch "$root/wait"
    # In a session of its own, with the signals a terminal would send not
    # ignored (a background job of a script starts with SIGINT ignored).
    python3 -c 'import os, signal, sys
for s in (signal.SIGINT, signal.SIGQUIT): signal.signal(s, signal.SIG_DFL)
os.setsid(); os.execvp("bash", ["bash"] + sys.argv[1:])' "$run" sv >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do [ -s "$seen" ] && break; sleep 0.1; done
    kill -s "$ending" -- "-$pid"
    wait "$pid"
  fi
  [ "$(tr '\n' ' ' <"$seen")" = "$(printf "$expect_seen" | tr '\n' ' ')" ] \
    || fail "$ending/$section: the program saw $(cat "$seen")"
  # The phone profile sent through COM3 unless the user had mapped COM3.
  case "$section" in *COM3=*) at_seen="portti=/dev/ttyUSB0" ;; *) at_seen="portti=COM3" ;; esac
  [ "$(cat "$seen.at")" = "$at_seen" ] || fail "$ending/$section: the phone profile had $(cat "$seen.at")"
  [ "$at_before" = "$(od -c "$atini")" ] || fail "$ending/$section: at.ini changed"
  after=$(od -c "$ini")
  [ "$before" = "$after" ] || fail "$ending/$section: index file changed:"$'\n'"$before"$'\n'"$after"
  [ "$(stat -c %a "$ini")" = "$mode" ] || fail "$ending/$section: index file mode $mode became $(stat -c %a "$ini")"
done <<EOF2
exits|-|$com1\n$com2\n
exits|[Sarjaportit]\nCOM1=/dev/ttyUSB0\n|COM1=/dev/ttyUSB0\n$com2\n
exits|[Sarjaportit]\nCOM2=\nCOM3=/dev/ttyS2\n\n|$com1\n$com2\n
TERM|-|$com1\n$com2\n
INT|[Sarjaportit]\nCOM1=/dev/ttyS0\nCOM2=/dev/ttyS1\n|COM1=/dev/ttyS0\nCOM2=/dev/ttyS1\n
HUP|[Sarjaportit]\nCOM2=/dev/ttyS1\n|$com1\nCOM2=/dev/ttyS1\n
EOF2
# A link an earlier demo left behind (it could not clean up) is removed.
rm -f "$root/wait"
{ cat "$root/base"; printf '[Sarjaportit]\r\n%s\r\n' "$com1"; } >"$ini"
bash "$run" >/dev/null 2>&1 || fail "demo with a left-over link failed"
grep -aq '^COM[12]=' "$ini" && fail "left-over link kept: $(cat "$ini")"
echo "demo cleanup OK"
