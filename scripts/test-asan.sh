#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the
# "asan" preset, into build-asan/) and runs the whole test suite under them.
# gcc's sanitizer run-time libraries come with g++, so nothing beyond the normal
# build's packages is needed. LUMORA_WERROR=1 makes every compiler warning an
# error, as in scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export LUMORA_CRASH_TRIALS="${LUMORA_CRASH_TRIALS:-20}"  # kill trials per file: a child under the sanitizers starts slowly
jobs="${LUMORA_JOBS:-$(nproc)}"
werror=OFF
[ "${LUMORA_WERROR:-}" != 1 ] || werror=ON
cmake --preset asan -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror >/dev/null
cmake --build build-asan -j"$jobs"
# The preset's test environment sets the sanitizer options and the leak
# suppressions for system libraries (tests/lsan.supp).
ctest --preset asan -j"$jobs" "$@"
