#!/usr/bin/env bash
# Installs the built Debian packages into a throw-away root (dpkg-deb -x) and
# checks what a user's machine gets from them: stripped programs whose debug
# symbols are in the -dbgsym packages, the gateway library where the editions'
# run path points and loadable from there, the tools answering, and the editions
# starting headless.
#   usage: package-check.sh PACKAGE-DIR PROBE
set -euo pipefail
dir=$1 probe=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$root" "$home"' EXIT
for deb in "$dir"/*.deb; do dpkg-deb -x "$deb" "$root"; done
version=$(dpkg-deb -f "$dir"/lumora_*.deb Version)

# Every program and the library: stripped, with its debug file under its build id.
elves=(usr/bin/lumoraf usr/bin/lumoras usr/lib/lumora/libsendual.so usr/libexec/lumora/lumora-help
       usr/bin/lumora-sim usr/bin/lumora-cardsim usr/bin/lumora-smppserver)
for f in "${elves[@]}"; do
  [ -f "$root/$f" ] || fail "$f not in the packages"
  readelf -S "$root/$f" | grep -q '\.debug_info' && fail "$f is not stripped"
  id=$(readelf -n "$root/$f" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
  [ -f "$root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] || fail "no debug symbols for $f"
done

# The library, stripped and in its private folder, loads through the editions'
# run path and its entry refuses empty input.
cp "$probe" "$root/usr/bin/lumora-gateway-probe"
out=$(cd / && env -u LD_LIBRARY_PATH -u LD_PRELOAD "$root/usr/bin/lumora-gateway-probe") || fail "probe: $out"
[ "$(realpath "$(sed -n 1p <<<"$out")")" = "$(realpath "$root/usr/lib/lumora/libsendual.so")" ] ||
  fail "the probe loaded $(sed -n 1p <<<"$out")"
[ "$(sed -n 2p <<<"$out")" = 1 ] || fail "the entry did not refuse empty input: $out"

for t in lumora-sim lumora-cardsim lumora-smppserver; do
  "$root/usr/bin/$t" --help | grep -q -- "--help" || fail "$t --help"
done
"$root/usr/libexec/lumora/lumora-help" --help | grep -q -- "--guide" || fail "lumora-help --help"

# The editions start headless for a new user.
mkdir -m 700 "$home/run"
headless() {
  HOME="$home" XDG_CONFIG_HOME="" XDG_DATA_HOME="" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    timeout 10 "$@"
}
for pair in lumoraf:fi lumoras:sv; do
  e=${pair%:*} edition=${pair#*:}
  out=$(headless "$root/usr/bin/$e" --version) || fail "$e --version did not answer"
  grep -qF "${version%%-*}" <<<"$out" || fail "$e --version printed: $out"
  # Started through the launcher it prepares the user's data folder and keeps
  # running (until stopped).
  rm -rf "$home/.config" "$home/.local"
  set +e
  headless "$root/usr/bin/lumora-start" "$edition" >/dev/null 2>&1
  rc=$?
  set -e
  [ "$rc" = 124 ] || fail "lumora-start $edition ended with $rc instead of running $e"
  cmp -s "$root/usr/share/lumora/help/lumora_$edition.hlp" "$home/.local/share/lumora/lumora_$edition.hlp" ||
    fail "lumora-start $edition did not prepare the data folder"
done
# The command-line sender runs from the package on the folder the launcher made,
# in the language asked for; a dry run opens no port.
out=$(headless "$root/usr/bin/lumora-send" --lang sv --version) || fail "lumora-send --version: $out"
grep -qF "${version%%-*}" <<<"$out" || fail "lumora-send --version printed: $out"
out=$(headless "$root/usr/bin/lumora-send" --dry-run --to 0401234567 --message Hei --sender 4) ||
  fail "lumora-send --dry-run: $out"
grep -qF "/O/30/0401234567/" <<<"$out" || fail "lumora-send --dry-run printed: $out"
echo "packages install and start OK"
