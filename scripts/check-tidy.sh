#!/usr/bin/env bash
# Runs clang-tidy 14 with .clang-tidy over every C++ file the given build
# folders compile (src, gateway, tools, tests, fuzz; generated moc and autogen
# files left out) and fails on any finding. The folders must be configured and
# built: the compile commands come from their compile_commands.json and the
# tests include moc output. A file compiled in several folders is checked once,
# with the first folder's flags; give the fuzz build (build-fuzz) after the
# normal one to check fuzz/ too.
#   usage: check-tidy.sh [BUILD_DIR...]      (default: build)
#   LUMORA_JOBS  parallel clang-tidy runs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- "${LUMORA_BUILD_DIR:-build}"
RUN_CLANG_TIDY=$(command -v run-clang-tidy-14 || true)
CLANG_TIDY=$(command -v clang-tidy-14 || true)
if [ -z "$RUN_CLANG_TIDY" ] || [ -z "$CLANG_TIDY" ]; then
  echo "check-tidy.sh: clang-tidy 14 is missing (scripts/install-deps.sh checks installs it)" >&2
  exit 1
fi
for dir; do
  [ -f "$dir/compile_commands.json" ] ||
    { echo "check-tidy.sh: $dir/compile_commands.json is missing; configure and build $dir first" >&2; exit 1; }
done

# One compile command per source file of the repository, in a database of its own.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
python3 - "$db/compile_commands.json" "$PWD" "$@" <<'PY'
import json, os, sys
out, root, dirs = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3:]
folders = tuple(os.path.join(root, f) + os.sep for f in ("src", "gateway", "tools", "tests", "fuzz"))
seen, entries = set(), []
for d in dirs:
    for e in json.load(open(os.path.join(d, "compile_commands.json"))):
        f = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if f.startswith(folders) and f.endswith((".cpp", ".cc")) and f not in seen:
            seen.add(f)
            entries.append(dict(e, file=f))
json.dump(entries, open(out, "w"), indent=1)
print(f"check-tidy.sh: {len(entries)} files", file=sys.stderr)
PY

# run-clang-tidy prints each file's findings together and fails when any run
# did (WarningsAsErrors in .clang-tidy makes every finding fail its run).
jobs="${LUMORA_JOBS:-$(nproc)}"
"$RUN_CLANG_TIDY" -clang-tidy-binary "$CLANG_TIDY" -p "$db" -j "$jobs" -quiet >"$db/out" 2>&1 && ok=1 || ok=0
# Only the findings and the lines that show where they are; not the counts of
# suppressed warnings from Qt and system headers that every file reports.
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Running clang-tidy' "$db/out" |
  grep -vF "$CLANG_TIDY " || true
if [ "$ok" != 1 ]; then
  echo "check-tidy.sh: clang-tidy found problems (above)" >&2
  exit 1
fi
echo "check-tidy.sh: no findings"
