# Sourced by format.sh and check-format.sh: picks clang-format 14 and lists the
# files it formats. Layouts differ between clang-format versions, so any other
# version is refused rather than silently disagreeing with the check.
CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$CLANG_FORMAT" ]; then
  echo "clang-format 14 is missing: scripts/install-deps.sh checks installs it" >&2
  exit 1
fi
if ! "$CLANG_FORMAT" --version | grep -q 'version 14\.'; then
  echo "$CLANG_FORMAT is not clang-format 14 ($("$CLANG_FORMAT" --version)); scripts/install-deps.sh checks installs it" >&2
  exit 1
fi

# The C and C++ files of the repository's code folders, tracked or new (files
# git ignores, such as build folders, are left out), NUL-separated.
source_files() {
  git ls-files -z --cached --others --exclude-standard -- src gateway tools tests fuzz |
    grep -zE '\.(c|cpp|h)$' |
    while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done
}
