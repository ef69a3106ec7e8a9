#!/bin/sh
# Runs the gateway benchmark with the npm "smpp" client beside it as the yardstick.
# The client is installed once into <build>/tests/gateway/npm-smpp (never into
# the source tree). Usage: run-gateway-benchmark.sh <build dir> [counts...]
set -e
build=${1:?build directory}
shift
here=$(cd "$(dirname "$0")" && pwd)
npmdir="$build/tests/gateway/npm-smpp"
if [ ! -d "$npmdir/node_modules/smpp" ]; then
    mkdir -p "$npmdir"
    npm install --prefix "$npmdir" --no-audit --no-fund --silent smpp@0.5.1 >&2
fi
SMPP_NODE_CLIENT="$here/smpp-client-bench.js" NODE_PATH="$npmdir/node_modules" \
    exec "$build/tests/gateway/bench_gateway" "$@"
