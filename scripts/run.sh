#!/usr/bin/env bash
# Installs what is missing, builds, prepares the data folder and starts Lumora
# with everything it needs to send without hardware: the modem simulator on a
# pseudo-terminal mapped to COM1, the data card simulator mapped to COM2, the
# simulator playing a GSM phone (SIM PIN 1234) mapped to COM3 for the phone
# profile, and the test SMPP server for the TCP/IP profile.
# They are stopped when the program ends, and COM1 to COM3 in the index file
# (and the phone profile's port, when the demo set it) get back the values
# they had before.
#
#   usage: run.sh [fi|sv]                      run the demo (Finnish edition by default)
#          run.sh --screenshot FILE [fi|sv]    save the main window to FILE (PNG) and end;
#                                              works without a display through xvfb-run
#   LUMORA_NO_DEMO=1 run.sh                    start the program only, no simulators
#   LUMORA_SKIP_BUILD=1 run.sh                 use what is built already in $LUMORA_BUILD_DIR
#
# Only what the demo runs is built: the edition, the help viewer, the
# simulators, the test SMPP server and the gateway library (scripts/test.sh
# builds everything, the tests too).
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

build="${LUMORA_BUILD_DIR:-build}"
# Builds the targets the demo runs, those of them this configuration has.
build_demo() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local available targets=()
  available=$(cmake --build "$build" --target help | sed -n 's/^\([A-Za-z0-9_.-]*\): .*/\1/p')
  for t in "$name" lumora-help lumora-sim lumora-cardsim lumora_smppserver sendual; do
    if grep -qx -- "$t" <<<"$available"; then targets+=("$t"); fi
  done
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
}
if [ -z "${LUMORA_SKIP_BUILD:-}" ]; then
  scripts/install-deps.sh
  build_demo
fi
scripts/first-run.sh --edition "$edition" >/dev/null
exe="$build/src/shell/$name"
conf="${XDG_CONFIG_HOME:-$HOME/.config}/lumora"
ini="$conf/lumora.ini"
runtime="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}"

# Reads, sets or removes KEY in [SECTION] of the index file (Windows-1252,
# CR LF); the file is replaced through a temporary file.
#   index_key get SECTION KEY          prints "1 VALUE" when the key is there, else "0"
#   index_key set SECTION KEY VALUE    replaces the key's value or adds the key
#   index_key remove SECTION KEY       removes the key (and the section when it
#                                      is left empty)
index_key() {
  python3 - "${ini_file:-$ini}" "$@" <<'PY'
import os, sys
ini, mode, section, key = sys.argv[1:5]
value = sys.argv[5] if len(sys.argv) > 5 else ""
try:
    lines = open(ini, "rb").read().decode("cp1252").replace("\r\n", "\n").split("\n")
except FileNotFoundError:
    lines = None
if mode == "get":
    current = None
    for line in lines or []:
        t = line.strip()
        if t.startswith("[") and "]" in t:
            current = t[1:t.index("]")].strip().lower()
        elif current == section.lower() and "=" in t and t.split("=", 1)[0].strip().lower() == key.lower():
            print("1 " + t.split("=", 1)[1].strip())
            sys.exit(0)
    print("0")
    sys.exit(0)
if lines is None:
    if mode == "remove":
        sys.exit(0)
    lines = [""]
# The file's lines, blank ones kept; the last line end is written back as it was.
ends_with_line_end = lines[-1] == "" or mode == "set" and lines == [""]
if lines[-1] == "":
    lines.pop()
# Sections as [header line index or None, lines]; the key's lines are left out.
sections, found = [[None, []]], False
for line in lines:
    t = line.strip()
    if t.startswith("[") and "]" in t:
        sections.append([line, []])
        continue
    name = sections[-1][0]
    name = name.strip()[1:name.strip().index("]")].strip().lower() if name else None
    if name == section.lower() and "=" in t and t.split("=", 1)[0].strip().lower() == key.lower():
        if mode == "set" and not found:
            sections[-1][1].append(key + "=" + value)
        found = True
        continue
    sections[-1][1].append(line)
if mode == "set" and not found:
    target = [s for s in sections if s[0] and s[0].strip()[1:s[0].strip().index("]")].strip().lower() == section.lower()]
    if target:
        # After the section's last line, before the blank lines that end it.
        body = target[0][1]
        at = len(body)
        while at > 0 and body[at - 1].strip() == "":
            at -= 1
        body.insert(at, key + "=" + value)
    else:
        sections.append(["[" + section + "]", [key + "=" + value]])
out = []
for header, body in sections:
    is_target = header and header.strip()[1:header.strip().index("]")].strip().lower() == section.lower()
    if mode == "remove" and found and is_target and not any(l.strip() for l in body):
        continue
    if header is not None:
        out.append(header)
    out.extend(body)
if mode == "remove" and not found:
    sys.exit(0)
tmp = ini + ".tmp"
# The index file keeps its mode (the user's alone when new), as the program keeps it.
try:
    keep = os.stat(ini).st_mode & 0o7777
except FileNotFoundError:
    keep = 0o600
fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(fd, "wb") as f:
    f.write(("\r\n".join(out) + ("\r\n" if out and ends_with_line_end else "")).encode("cp1252"))
    f.flush()
    os.fchmod(f.fileno(), keep)
    os.fsync(f.fileno())
os.replace(tmp, ini)
PY
}
set_index_key() { index_key set "$@"; }
index_value() { local v; v=$(index_key get "$1" "$2"); [ "${v:0:1}" = 1 ] && printf '%s\n' "${v:2}"; return 0; }

# The ports this run maps to simulators, each with what it held before:
# "KEY LINK 1 VALUE" (the key was there) or "KEY LINK 0" (it was not). A value
# that is the demo's own link was left by an earlier run that could not clean
# up, and is removed.
mapped=()
map_port() {
  local key=$1 link=$2 before
  before=$(index_key get Sarjaportit "$key")
  [ "$before" = "1 $link" ] && before=0
  mapped+=("$key $link $before")
  set_index_key Sarjaportit "$key" "$link"
}
# Puts every mapped port back as it was, unless the user mapped it elsewhere
# while the demo ran.
restore_ports() {
  local entry key link was value
  for entry in "${mapped[@]}"; do
    read -r key link was value <<<"$entry"
    [ "$(index_key get Sarjaportit "$key")" = "1 $link" ] || continue
    if [ "$was" = 1 ]; then
      index_key set Sarjaportit "$key" "${entry#"$key $link 1 "}"
    else
      index_key remove Sarjaportit "$key"
    fi
  done
  mapped=()
}

# The program starts the help viewer as a process of its own, which outlives
# it. Everything the program starts carries this run's mark in its
# environment, so the viewers of this run, and only they, are closed at the
# end: on a virtual display they would otherwise lose the display when it
# closes and say so ("The X11 connection broke").
export LUMORA_DEMO_RUN="$$-$(date +%s%N)"
stop_started_by_program() {
  local env pid left=()
  for env in /proc/[0-9]*/environ; do
    pid=${env#/proc/}; pid=${pid%/environ}
    # Not this script nor the commands it runs itself.
    [ "$pid" = $$ ] && continue
    [ "$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null)" = $$ ] && continue
    if tr '\0' '\n' 2>/dev/null <"$env" | grep -qx "LUMORA_DEMO_RUN=$LUMORA_DEMO_RUN"; then
      kill "$pid" 2>/dev/null && left+=("$pid")
    fi
  done
  for _ in $(seq 20); do
    local alive=0
    for pid in "${left[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && break
    sleep 0.1
  done
}

# The phone profile's port, when the demo pointed it at COM3: the preset's
# value it had before.
at_profile=""
restore_at_profile() {
  [ -n "$at_profile" ] || return 0
  if [ "$(ini_file="$at_profile" index_key get Asetukset portti)" = "1 COM3" ]; then
    ini_file="$at_profile" index_key set Asetukset portti /dev/ttyUSB0
  fi
  at_profile=""
}

pids=()
cleanup() {
  restore_ports || true
  restore_at_profile || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  stop_started_by_program
  if [ -n "${link2:-}" ]; then rm -f "$link2"; fi
  if [ -n "${link3:-}" ]; then rm -f "$link3"; fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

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
      map_port COM1 "$link"
      echo "Modem simulator on $(readlink "$link") as COM1; messages it accepts: $runtime/lumora-sim.jsonl"
    else
      echo "The modem simulator did not start; see $runtime/lumora-sim.out" >&2
    fi
  else
    echo "No modem simulator in this build: sending through COM1 needs a real modem (see README)."
  fi

  # The same simulator playing a GSM phone on COM3, for the phone profile.
  if [ -n "$sim" ]; then
    link3="$runtime/lumora-com3"
    "$sim" --device phone --sim pin --pin 1234 --link "$link3" --log "$runtime/lumora-phone.jsonl" \
      >"$runtime/lumora-phone.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -e "$link3" ] && break; sleep 0.1; done
    current=$(index_value Sarjaportit COM3)
    if [ ! -e "$link3" ]; then
      echo "The phone simulator did not start; see $runtime/lumora-phone.out" >&2
    elif [ -n "$current" ] && [ "$current" != "$link3" ]; then
      echo "COM3 is mapped to $current in $ini; the phone simulator is on $link3 (map COM3 there to use it)."
    else
      map_port COM3 "$link3"
      # The preset's USB modem becomes COM3 for this run.
      polku=$(index_value Lumora polku)
      profile="${polku%/}/at.ini"
      if [ -n "$polku" ] && [ "$(ini_file="$profile" index_key get Asetukset portti)" = "1 /dev/ttyUSB0" ]; then
        ini_file="$profile" index_key set Asetukset portti COM3
        at_profile="$profile"
      fi
      echo "Phone simulator on $(readlink "$link3") as COM3 (SIM PIN 1234); messages it takes: $runtime/lumora-phone.jsonl"
    fi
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
        map_port COM2 "$link2"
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
