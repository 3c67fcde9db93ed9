#!/usr/bin/env bash
# Measures the main program at rest: starts the sample data server and Olvenar from a built
# program folder under a private X server (Xvfb), waits for start-up to settle, then reads the
# program's CPU time and context switches over a measuring window.
#   tools/idle_cpu.sh [build-dir] [settle-seconds] [window-seconds]
# IDLE_PERF=file also records a profile of the window; IDLE_WINDOWS=file lists the shown windows.
# Prints the share of one core used at rest and the context switches per second.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-bench}"
SETTLE="${2:-20}"
WINDOW="${3:-30}"
BIN="$PWD/$BUILD/bin"
[ -x "$BIN/Olvenar" ] || { echo "no $BIN/Olvenar: build $BUILD first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display number nobody uses.
DISP=90
while [ -e "/tmp/.X11-unix/X$DISP" ] || [ -e "/tmp/.X$DISP-lock" ]; do DISP=$((DISP + 1)); done
Xvfb ":$DISP" -screen 0 1400x1000x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$DISP" ] && break; sleep 0.1; done

# A program folder of its own, so the user's folder is never touched.
PROGRAM="$WORK/program"
mkdir -p "$PROGRAM"
cp -a "$BIN/." "$PROGRAM/"
"$PROGRAM/SampleData" --server "$WORK/server" --program "$PROGRAM" >/dev/null
"$PROGRAM/DataServer" --root "$WORK/server" --host 127.0.0.1 --port 0 --users "$WORK/server/Login/users.txt" \
  >"$WORK/server.log" 2>&1 &
PIDS+=($!)
HOST=""
for _ in $(seq 1 200); do
  HOST="$(sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\)$|\1|p' "$WORK/server.log" | head -n 1)"
  [ -n "$HOST" ] && break
  sleep 0.1
done
[ -n "$HOST" ] || { echo "the data server did not start" >&2; exit 1; }
[ -f "$PROGRAM/System/config.ini" ] || { mkdir -p "$PROGRAM/System"; printf '[Proxy]\nProxyActive=0\n' >"$PROGRAM/System/config.ini"; }
tools/set_server_host.sh "$PROGRAM/System/config.ini" "$HOST"

unset TIRROWAN_HOME
DISPLAY=":$DISP" "$PROGRAM/Olvenar" >"$WORK/olvenar.log" 2>&1 &
APP=$!
PIDS+=($APP)
sleep "$SETTLE"
kill -0 "$APP" 2>/dev/null || { echo "Olvenar ended during start-up:" >&2; cat "$WORK/olvenar.log" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$APP/stat"; }
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$APP/status"; }
HZ="$(getconf CLK_TCK)"
t0="$(ticks)"; s0="$(switches)"; w0="$(date +%s.%N)"
if [ -n "${IDLE_PERF:-}" ]; then
  # Where the time goes: a profile of the program over the window (perf report -i "$IDLE_PERF").
  perf record -q --call-graph=dwarf,8192 -F 400 -p "$APP" -o "$IDLE_PERF" -- sleep "$WINDOW" 2>/dev/null || sleep "$WINDOW"
else
  sleep "$WINDOW"
fi
[ -n "${IDLE_WINDOWS:-}" ] && command -v xwininfo >/dev/null && DISPLAY=":$DISP" xwininfo -root -tree >"$IDLE_WINDOWS" 2>&1
t1="$(ticks)"; s1="$(switches)"; w1="$(date +%s.%N)"
awk -v t="$((t1 - t0))" -v hz="$HZ" -v s="$((s1 - s0))" -v w0="$w0" -v w1="$w1" 'BEGIN {
  w = w1 - w0
  printf "at rest over %.1f s: %.3f%% of a core (%d ticks at %d/s), %.1f context switches/s\n", w, 100 * t / hz / w, t, hz, s / w
}'
