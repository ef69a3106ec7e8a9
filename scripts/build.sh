#!/usr/bin/env bash
# Configures and builds Lumora into build/ (or $LUMORA_BUILD_DIR).
# LUMORA_WERROR=1 makes every compiler warning an error (.ci/run sets it); a
# run without it turns that off again.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${LUMORA_BUILD_DIR:-build}
werror=OFF
[ "${LUMORA_WERROR:-}" != 1 ] || werror=ON
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=$werror >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
