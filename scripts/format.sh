#!/usr/bin/env bash
# Formats every C and C++ file of src/, gateway/, tools/, tests/ and fuzz/ in
# place with .clang-format (clang-format 14; other versions lay out some
# constructs differently, so the check would not agree with them).
#   usage: format.sh [FILE...]     (default: every such file the repository has)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-tool.sh
if [ $# -eq 0 ]; then
  source_files | xargs -0 -r "$CLANG_FORMAT" -i
else
  "$CLANG_FORMAT" -i "$@"
fi
