#!/usr/bin/env bash
# Fails, naming each file, when a C or C++ file of src/, gateway/, tools/,
# tests/ or fuzz/ is not laid out as .clang-format says; scripts/format.sh
# mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format-tool.sh
export CLANG_FORMAT
# One line per file that formatting would change.
unformatted=$(source_files | xargs -0 -r -n 16 -P "$(nproc)" sh -c '
  for f; do "$CLANG_FORMAT" "$f" | cmp -s "$f" - || echo "$f"; done' sh | sort)
if [ -n "$unformatted" ]; then
  echo "check-format.sh: $(wc -l <<<"$unformatted") files are not formatted (scripts/format.sh formats them):" >&2
  echo "$unformatted" >&2
  exit 1
fi
echo "check-format.sh: every file is formatted"
