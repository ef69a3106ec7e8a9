#!/usr/bin/env bash
# Fails when a folder includes a header of a folder it must not depend on, and
# prints each such #include line. The layers of src/, lowest first:
#   platform -> settings -> directory, compose, log -> send -> shell, cli
# A folder may include its own headers and those of lower layers. directory,
# compose and log share a layer and include none of each other (one include
# each way would be a cycle); so do shell and cli, the window and the
# command-line sender, which each stand on the layers below. gateway/ includes nothing from src/; tools/
# include from src/ only platform/. tests/ and fuzz/ may include anything.
set -eu
cd "$(dirname "$0")/.."

git ls-files -z --cached --others --exclude-standard -- src gateway tools |
  grep -zE '\.(c|cpp|h)$' |
  xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z]+/' |
  awk '
    BEGIN {
      split("platform:0 settings:1 directory:2 compose:2 log:2 send:3 shell:4 cli:4", pairs, " ")
      for (i in pairs) { split(pairs[i], kv, ":"); level[kv[1]] = kv[2] }
      bad = 0
    }
    {
      # file:line:text; the folder named by the include is its first component.
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
      text = substr(rest, length(lineno) + 2)
      target = text; sub(/^[^"<]*["<]/, "", target); sub(/\/.*/, "", target)
      if (!(target in level)) next        # not a layer of src/ (a tool folder, a system header)
      split(file, parts, "/")
      why = ""
      if (parts[1] == "src") {
        from = parts[2]
        if (!(from in level) || from == target) next
        if (level[target] > level[from]) why = from " includes " target ", a higher layer"
        else if (level[target] == level[from]) why = from " includes " target ", a layer of its own rank"
      } else if (parts[1] == "gateway") {
        why = "gateway includes src/" target
      } else if (parts[1] == "tools" && target != "platform") {
        why = "tools include src/" target "; tools use platform only"
      }
      if (why != "") { printf "%s:%s: %s  (%s)\n", file, lineno, text, why; bad++ }
    }
    END {
      if (bad) { printf "check-includes.sh: %d include(s) against the layer order\n", bad > "/dev/stderr"; exit 1 }
      print "check-includes.sh: every include follows the layer order"
    }'
