#!/usr/bin/env bash
# Without a display the demo command ends at once with a plain message saying
# how to run it, before installing or building anything.
#   usage: no-display-check.sh path/to/run.sh
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
for edition in "" sv; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH=/usr/bin:/bin bash "$1" $edition 2>&1)
  rc=$?
  [ $rc -eq 1 ] || fail "exit status $rc: $out"
  echo "$out" | grep -q "xvfb-run -a scripts/run.sh ${edition:-fi}" || fail "no xvfb-run advice: $out"
  echo "$out" | grep -q -- "--screenshot" || fail "no screenshot advice: $out"
  echo "$out" | grep -qi "qt\.qpa\|could not connect" && fail "toolkit error shown: $out"
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$1" xx 2>&1) && fail "accepted an unknown edition"
echo "no-display message OK"
