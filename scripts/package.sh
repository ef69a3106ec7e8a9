#!/usr/bin/env bash
# Makes the Debian packages from the normal build folder: lumora (both editions,
# the command-line sender, the gateway library, the help viewer, the first-run
# step and the launcher),
# lumora-tools (the simulators and the test SMPP server) and the debug symbols of
# both (lumora-dbgsym, lumora-tools-dbgsym), into build/packages/.
#   usage: package.sh [--check]
#   --check  also check them: lintian with no error and no warning (and no
#            hardening note), the AppStream and desktop-entry validators, and the
#            install test (tests/editions/package-check.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
check=""
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: package.sh [--check]" >&2; exit 2 ;;
esac
scripts/install-deps.sh packaging ${check:+package-checks}
build="$(realpath -m "${LUMORA_BUILD_DIR:-build}")"
out="$build/packages"
stage="$build/debian-package"

# The build folder of scripts/build.sh, optimised (the C library's fortified
# calls need it); only what the packages hold is built here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
grep -qx 'CMAKE_INSTALL_LIBDIR:PATH=lib' "$build/CMakeCache.txt" ||
  { echo "package.sh: $build must install its library into lib (CMAKE_INSTALL_LIBDIR=lib)" >&2; exit 1; }
# The packages' version is the program's.
version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$version" = "$project" ] ||
  { echo "package.sh: packaging/debian/changelog is at $version, the program at $project" >&2; exit 1; }
targets=(lumoraf lumoras lumora-send-fi lumora-send-sv sendual lumora-help lumora-sim lumora-cardsim lumora_smppserver)
[ -z "$check" ] || targets+=(lumora_gateway_probe)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

rm -rf "$stage" "$out"
mkdir -p "$stage" "$out"
cp -r packaging/debian "$stage/"
(cd "$stage" && LUMORA_BUILD_DIR="$build" LUMORA_PACKAGE_DIR="$out" debian/rules binary)
echo "Packages in $out:"
ls -1 "$out"
[ -n "$check" ] || exit 0

fail() { echo "package.sh: $*" >&2; exit 1; }
lintian_out=$(lintian --display-info --fail-on error,warning "$out"/*.deb 2>&1) ||
  { echo "$lintian_out"; fail "lintian found errors or warnings"; }
[ -z "$lintian_out" ] || echo "$lintian_out"
# Every binary carries the hardening flags: lintian's notes on them are only
# informational, so they are refused here.
! grep -q 'hardening-' <<<"$lintian_out" || fail "a binary lacks a hardening flag"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "$out"/*.deb; do dpkg-deb -x "$deb" "$root"; done
# The AppStream description with the desktop entries and icon it names, as installed.
v=$(appstreamcli validate-tree --no-net "$root" 2>&1) || { echo "$v"; fail "appstreamcli validate-tree"; }
echo "$v"
! grep -q '^ *[EW]:' <<<"$v" || fail "AppStream errors or warnings"
for f in "$root"/usr/share/applications/*.desktop; do
  v=$(desktop-file-validate "$f" 2>&1) && [ -z "$v" ] || { echo "$v"; fail "desktop-file-validate $f"; }
done
bash tests/editions/package-check.sh "$out" "$build/tests/editions/lumora_gateway_probe"
