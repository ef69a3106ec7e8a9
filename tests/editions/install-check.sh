#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a user's machine gets:
# both editions, the gateway library where their run path points, the tools,
# the help viewer and help files, the presets, the desktop entries, the icon and
# the first-run step; then that
# the installed run path really loads the installed library.
#   usage: install-check.sh BUILD PREFIX PROBE BINDIR LIBDIR DATADIR LIBEXECDIR
set -euo pipefail
build=$1 prefix=$2 probe=$3 bindir=$4 libdir=$5 datadir=$6 libexecdir=$7
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"

need() { [ -e "$prefix/$1" ] || fail "$1 not installed"; }
need_exec() { need "$1"; [ -x "$prefix/$1" ] || fail "$1 not executable"; }
need_exec "$bindir/lumoraf"
need_exec "$bindir/lumoras"
need "$libdir/lumora/libsendual.so"
need_exec "$bindir/lumora-smppserver"
# The modem simulator, once the build makes it.
if [ -n "$(find "$build" -maxdepth 4 -type f -name 'lumora[-_]sim' -perm -u+x 2>/dev/null)" ]; then
  need_exec "$bindir/lumora-sim"
fi
if [ -n "$(find "$build" -maxdepth 4 -type f -name 'lumora-cardsim' -perm -u+x 2>/dev/null)" ]; then
  need_exec "$bindir/lumora-cardsim"
fi
for f in DTP2.ini asetus.ini at.ini dms.ini gsm.ini tcp.ini; do need "$datadir/lumora/presets/$f"; done
need "$datadir/applications/lumoraf.desktop"
need "$datadir/applications/lumoras.desktop"
need "$datadir/icons/hicolor/scalable/apps/lumora.svg"
need "$datadir/metainfo/example.lumora.lumora.metainfo.xml"
for m in lumoraf lumoras lumora-start lumora-first-run lumora-send lumora-sim lumora-cardsim lumora-smppserver; do
  need "$datadir/man/man1/$m.1"
done
need_exec "$libexecdir/lumora/lumora-first-run"
# The help viewer where the editions look for it: libexec/lumora beside their
# own bin folder. And each edition's help file.
need_exec "$libexecdir/lumora/lumora-help"
[ -x "$prefix/$bindir/../$libexecdir/lumora/lumora-help" ] || fail "lumora-help not at bin/../$libexecdir/lumora"
for f in lumora_fi.hlp lumora_sv.hlp; do need "$datadir/lumora/help/$f"; done

# The command-line sender: the dispatcher in bin runs the edition --lang or the
# locale names, from libexec/lumora; their run path reaches the gateway library.
need_exec "$bindir/lumora-send"
need_exec "$libexecdir/lumora/lumora-send-fi"
need_exec "$libexecdir/lumora/lumora-send-sv"
help_first_line() { "$prefix/$bindir/lumora-send" "$@" --help | head -n 1; }
[[ $(help_first_line --lang sv) == "Användning: lumora-send"* ]] || fail "lumora-send --lang sv is not Swedish"
[[ $(LC_ALL= LC_MESSAGES= LANG=sv_FI.UTF-8 help_first_line) == "Användning"* ]] ||
  fail "lumora-send does not follow a Swedish locale"
[[ $(LC_ALL=C help_first_line) == "Käyttö: lumora-send"* ]] || fail "lumora-send is not Finnish by default"
for e in lumora-send-fi lumora-send-sv; do
  rp=$(readelf -d "$prefix/$libexecdir/lumora/$e" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -e "$prefix/$libexecdir/lumora/${rp#\$ORIGIN/}/libsendual.so" ] || fail "$e run path '$rp' misses the gateway library"
done

# Each desktop entry starts its own edition through the launcher and names the
# installed icon.
need_exec "$bindir/lumora-start"
for pair in lumoraf:fi lumoras:sv; do
  e=${pair%:*} edition=${pair#*:}
  entry="$prefix/$datadir/applications/$e.desktop"
  grep -qx "Exec=lumora-start $edition" "$entry" || fail "$e.desktop does not start $e"
  grep -qx "Icon=lumora" "$entry" || fail "$e.desktop names another icon"
  grep -qx "Type=Application" "$entry" || fail "$e.desktop is not an application entry"
done

# The editions' run path names the library folder relative to themselves.
runpath() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p'; }
for e in lumoraf lumoras; do
  rp=$(runpath "$prefix/$bindir/$e")
  [ "$rp" = "\$ORIGIN/../$libdir/lumora" ] || fail "$e run path is '$rp'"
done

# The probe carries the same run path; placed beside the installed editions it
# must load the installed library, with nothing else pointing the loader at it.
[ "$(runpath "$probe")" = "\$ORIGIN/../$libdir/lumora" ] || fail "probe run path is '$(runpath "$probe")'"
cp "$probe" "$prefix/$bindir/lumora-gateway-probe"
out=$(cd / && env -u LD_LIBRARY_PATH -u LD_PRELOAD "$prefix/$bindir/lumora-gateway-probe") || fail "probe: $out"
loaded=$(realpath "$(echo "$out" | sed -n 1p)")
[ "$loaded" = "$(realpath "$prefix/$libdir/lumora/libsendual.so")" ] || fail "loaded $loaded"
[ "$(echo "$out" | sed -n 2p)" = "1" ] || fail "the entry did not refuse empty input: $out"
rm "$prefix/$bindir/lumora-gateway-probe"

# The installed first-run step finds the installed presets.
home=$(mktemp -d)
home2=$(mktemp -d)
trap 'rm -rf "$home" "$home2"' EXIT
HOME="$home" XDG_CONFIG_HOME="" XDG_DATA_HOME="" "$prefix/$libexecdir/lumora/lumora-first-run" >/dev/null \
  || fail "installed first-run step"
cmp -s "$prefix/$datadir/lumora/presets/gsm.ini" "$home/.local/share/lumora/gsm.ini" || fail "presets not copied"
cmp -s "$prefix/$datadir/lumora/help/lumora_fi.hlp" "$home/.local/share/lumora/lumora_fi.hlp" \
  || fail "installed Finnish help not copied"
HOME="$home" XDG_CONFIG_HOME="" XDG_DATA_HOME="" "$prefix/$libexecdir/lumora/lumora-first-run" --edition sv \
  "$home/ruotsi" >/dev/null || fail "installed first-run step, Swedish edition"
cmp -s "$prefix/$datadir/lumora/help/lumora_sv.hlp" "$home/ruotsi/lumora_sv.hlp" || fail "installed Swedish help not copied"
# The desktop entries' launcher: a new user's first start runs the first-run step
# for the edition, then starts the edition, which keeps running (until stopped).
mkdir -m 700 "$home2/run"
set +e
HOME="$home2" XDG_CONFIG_HOME="" XDG_DATA_HOME="" XDG_RUNTIME_DIR="$home2/run" QT_QPA_PLATFORM=offscreen \
  timeout 10 "$prefix/$bindir/lumora-start" sv >/dev/null 2>&1
rc=$?
set -e
[ "$rc" = 124 ] || fail "lumora-start sv ended with $rc instead of running the program"
grep -q "^polku=$home2/.local/share/lumora/" "$home2/.config/lumora/lumora.ini" \
  || fail "lumora-start did not prepare the data folder"
cmp -s "$prefix/$datadir/lumora/help/lumora_sv.hlp" "$home2/.local/share/lumora/lumora_sv.hlp" \
  || fail "lumora-start sv did not copy the Swedish help"

# The installed viewer answers its command line (checked before it needs a display).
"$prefix/$libexecdir/lumora/lumora-help" --help | grep -q -- "--guide" || fail "installed lumora-help does not run"
echo "install layout OK"
