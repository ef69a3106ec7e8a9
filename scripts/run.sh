#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder and starts Lumora
# with everything it needs to send without hardware: the modem simulator on a
# pseudo-terminal mapped to COM1, the data card simulator mapped to COM2 and the
# test SMPP server for the TCP/IP profile.
# Both are stopped when the program ends.
#
#   usage: run.sh [fi|sv]                      run the demo (Finnish edition by default)
#          run.sh --screenshot FILE [fi|sv]    save the main window to FILE (PNG) and end;
#                                              works without a display through xvfb-run
#   LUMORA_NO_DEMO=1 run.sh                    start the program only, no simulators
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
shot=""
if [ "${1:-}" = "--screenshot" ]; then
  shot="${2:?usage: run.sh --screenshot FILE [fi|sv]}"
  case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac
  shift 2
fi
cd "$(dirname "$self")/.."
edition="${1:-fi}"
case "$edition" in
  fi) name=lumoraf ;;
  sv) name=lumoras ;;
  *) echo "usage: run.sh [fi|sv]   or   run.sh --screenshot FILE [fi|sv]" >&2; exit 2 ;;
esac

# A screenshot without a display: run this same command on a virtual display.
if [ -n "$shot" ] && [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run (Debian package xvfb) is needed" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 800x600x24" bash "$self" --screenshot "$shot" "$edition"
fi

# Without a display the program cannot show a window: say how to run it instead
# of letting the toolkit fail. Checked first, so nothing is built in vain.
if [ -z "$shot" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<EOF
No display found. Lumora is a desktop program and needs one. On a machine without
a display (a server, a container) you can:
  - run the demo on a virtual display:   xvfb-run -a scripts/run.sh $edition
    (xvfb-run is in the Debian package xvfb; connect a VNC viewer to see it, or)
  - save a picture of the main window:   scripts/run.sh --screenshot lumora.png $edition
EOF
  exit 1
fi

scripts/install-deps.sh
scripts/build.sh
scripts/first-run.sh --edition "$edition" >/dev/null
build="${LUMORA_BUILD_DIR:-build}"
exe="$build/src/shell/$name"
conf="${XDG_CONFIG_HOME:-$HOME/.config}/lumora"
ini="$conf/lumora.ini"
runtime="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${link2:-}" ]; then rm -f "$link2"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Puts KEY=VALUE into [SECTION] of the index file (Windows-1252, CR LF),
# replacing the key's value when it is there.
set_index_key() {
  python3 - "$ini" "$1" "$2" "$3" <<'PY'
import os, sys
ini, section, key, value = sys.argv[1:5]
try:
    lines = open(ini, "rb").read().decode("cp1252").replace("\r\n", "\n").split("\n")
except FileNotFoundError:
    lines = []
while lines and lines[-1] == "":
    lines.pop()
out, current, done = [], None, False
for line in lines:
    t = line.strip()
    if t.startswith("[") and "]" in t:
        if current == section.lower() and not done:
            out.append(key + "=" + value)
            done = True
        current = t[1:t.index("]")].strip().lower()
    elif current == section.lower() and "=" in t and t.split("=", 1)[0].strip().lower() == key.lower():
        if not done:
            out.append(key + "=" + value)
            done = True
        continue
    out.append(line)
if not done:
    if current != section.lower():
        out.append("[" + section + "]")
    out.append(key + "=" + value)
tmp = ini + ".tmp"
with open(tmp, "wb") as f:
    f.write(("\r\n".join(out) + "\r\n").encode("cp1252"))
os.replace(tmp, ini)
PY
}

# Prints the value of KEY in [SECTION] of the index file (empty when absent).
index_value() {
  python3 - "$ini" "$1" "$2" <<'PY'
import sys
ini, want_section, want_key = sys.argv[1], sys.argv[2].lower(), sys.argv[3].lower()
section = None
try:
    for line in open(ini, "rb").read().decode("cp1252").splitlines():
        t = line.strip()
        if t.startswith("[") and "]" in t:
            section = t[1:t.index("]")].strip().lower()
        elif section == want_section and "=" in t and t.split("=", 1)[0].strip().lower() == want_key:
            print(t.split("=", 1)[1].strip())
            break
except FileNotFoundError:
    pass
PY
}

if [ -z "${LUMORA_NO_DEMO:-}" ]; then
  sim=""
  for s in "$build/tools/simulator/lumora-sim" "$(command -v lumora-sim || true)"; do
    [ -z "$sim" ] && [ -n "$s" ] && [ -x "$s" ] && sim="$s"
  done
  if [ -n "$sim" ]; then
    # The simulator makes a fixed link to its pseudo-terminal, so COM1 keeps
    # one name from run to run.
    link="$runtime/lumora-com1"
    "$sim" --link "$link" --log "$runtime/lumora-sim.jsonl" >"$runtime/lumora-sim.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
    # A COM1 the user mapped to a real device stays as it is.
    current=$(index_value Sarjaportit COM1)
    if [ -e "$link" ] && [ -n "$current" ] && [ "$current" != "$link" ]; then
      echo "COM1 is mapped to $current in $ini; the modem simulator is on $link (map COM1 there to use it)."
    elif [ -e "$link" ]; then
      set_index_key Sarjaportit COM1 "$link"
      echo "Modem simulator on $(readlink "$link") as COM1; messages it accepts: $runtime/lumora-sim.jsonl"
    else
      echo "The modem simulator did not start; see $runtime/lumora-sim.out" >&2
    fi
  else
    echo "No modem simulator in this build: sending through COM1 needs a real modem (see README)."
  fi

  # The data card simulator on COM2, the port of the data card profile.
  card=""
  for s in "$build/tools/cardsim/lumora-cardsim" "$(command -v lumora-cardsim || true)"; do
    [ -z "$card" ] && [ -n "$s" ] && [ -x "$s" ] && card="$s"
  done
  if [ -n "$card" ]; then
    link2="$runtime/lumora-com2"
    : >"$runtime/lumora-cardsim.out"
    "$card" --log "$runtime/lumora-cardsim.jsonl" >"$runtime/lumora-cardsim.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$runtime/lumora-cardsim.out" ] && break; sleep 0.1; done
    device=$(head -n 1 "$runtime/lumora-cardsim.out")
    current=$(index_value Sarjaportit COM2)
    if [ -z "$device" ] || [ ! -e "$device" ]; then
      echo "The data card simulator did not start; see $runtime/lumora-cardsim.out" >&2
    else
      ln -sfn "$device" "$link2"
      if [ -n "$current" ] && [ "$current" != "$link2" ]; then
        echo "COM2 is mapped to $current in $ini; the data card simulator is on $link2 (map COM2 there to use it)."
      else
        set_index_key Sarjaportit COM2 "$link2"
        echo "Data card simulator on $device as COM2; messages it takes: $runtime/lumora-cardsim.jsonl"
      fi
    fi
  fi

  smpp="$build/tools/smppserver/lumora_smppserver"
  if [ -x "$smpp" ]; then
    "$smpp" --port 2775 --system-id lumora --password secret --record "$runtime/lumora-smpp.jsonl" \
      >"$runtime/lumora-smpp.out" 2>&1 &
    pids+=($!)
    echo "SMPP test server on 127.0.0.1:2775 (user lumora, password secret) for the TCP/IP profile"
  fi
fi

if [ -n "$shot" ]; then
  # The main window shows after the splash screen; give it time, then take the
  # whole (virtual) screen.
  command -v import >/dev/null || { echo "run.sh: 'import' (imagemagick) is needed for screenshots" >&2; exit 1; }
  take() {
    "$exe" &
    local p=$!
    sleep "${LUMORA_SHOT_DELAY:-8}"
    # The main window alone when it can be found by its title, else the screen.
    local id
    id=$(xwininfo -name Lumora 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    import -window "${id:-root}" "$shot"
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  }
  take
  echo "Saved $shot"
  exit 0
fi

"$exe"
