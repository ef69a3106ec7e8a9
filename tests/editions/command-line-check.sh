#!/usr/bin/env bash
# The editions' command line, answered without a display: --help and --version
# in the edition's language with exit 0, a wrong argument refused with the
# usage, and a start without a display (or with one that cannot be reached)
# ends with one line saying how to run the program, exit 1, not an abort.
#   usage: command-line-check.sh path/to/lumoraf path/to/lumoras
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
# program | words of its usage | words of its version line | words of its no-display line
while IFS='|' read -r exe usage version nodisp; do
  for opt in --help -h; do
    out=$(nodisplay "$exe" $opt 2>&1); rc=$?
    [ $rc -eq 0 ] || fail "$exe $opt: exit $rc: $out"
    echo "$out" | grep -q "$usage" || fail "$exe $opt: no usage: $out"
  done
  out=$(nodisplay "$exe" --version 2>&1); rc=$?
  [ $rc -eq 0 ] || fail "$exe --version: exit $rc"
  echo "$out" | grep -q "$version 3\.0" || fail "$exe --version: $out"
  for bad in --bogus extra; do
    out=$(nodisplay "$exe" $bad 2>/dev/null); rc=$?
    [ $rc -eq 2 ] || fail "$exe $bad: exit $rc"
    [ -z "$out" ] || fail "$exe $bad: wrote to standard output: $out"
    err=$(nodisplay "$exe" $bad 2>&1 >/dev/null)
    echo "$err" | grep -q "\"$bad\"" || fail "$exe $bad: the option is not named: $err"
    echo "$err" | grep -q "$usage" || fail "$exe $bad: no usage: $err"
  done
  # No display named, and a display named that no server answers.
  for display in "" ":37"; do
    if [ -z "$display" ]; then err=$(nodisplay "$exe" 2>&1); rc=$?
    else err=$(nodisplay DISPLAY="$display" XAUTHORITY=/nonexistent "$exe" 2>&1); rc=$?; fi
    [ $rc -eq 1 ] || fail "$exe with display '$display': exit $rc: $err"
    [ "$(echo "$err" | wc -l)" -eq 1 ] || fail "$exe with display '$display': not one line: $err"
    echo "$err" | grep -q "$nodisp" || fail "$exe with display '$display': $err"
    echo "$err" | grep -q "xvfb-run -a $(basename "$exe")" || fail "$exe: no xvfb-run advice: $err"
  done
done <<EOF2
$1|Käyttö: lumoraf|suomenkielinen versio|näyttöä ei löydy
$2|Användning: lumoras|svensk version|ingen bildskärm
EOF2
echo "command line OK"
