#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (into build-fuzz/) and runs one
# of them, or each in turn, for the given number of seconds.
#   usage: fuzz/run.sh TARGET|all [SECONDS]     (default 60 seconds)
# The seed corpus fuzz/corpus/TARGET/ is only read; what the fuzzer finds goes
# into build-fuzz/corpus/TARGET/, a crashing input into build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: fuzz/run.sh TARGET|all [SECONDS]}"
seconds="${2:-60}"

# clang and its fuzzer run-time library, from the distribution's packages.
need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang \
    "$(apt-cache search --names-only '^libclang-rt-[0-9]+-dev$' | sort -V | tail -1 | cut -d' ' -f1)"
fi

build=build-fuzz
targets=$(sed -n 's/^[[:space:]]*lumora_add_fuzzer(\([a-z_0-9]*\) .*/\1/p' fuzz/CMakeLists.txt)
[ "$target" = all ] || targets="$target"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$build" -j"${LUMORA_JOBS:-$(nproc)}" --target $targets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for t in $targets; do
  work="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  echo "== $t: $seconds s"
  "$build/fuzz/$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" 2>&1 | grep -Ev '^#[0-9]+.*(NEW|REDUCE|pulse)' || {
    echo "$t: the fuzzer reported a fault; inputs are in $findings/" >&2
    exit 1
  }
done
