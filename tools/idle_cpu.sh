#!/usr/bin/env bash
# Measures the main program at rest: starts the sample data server and Olvenar from a built
# program folder under a private X server (Xvfb) with a small window manager (openbox), waits for
# start-up to settle, then reads the program's CPU time and context switches over a measuring
# window in each of these states, in turn:
#   login      the login window is up and has the focus (the main window behind it)
#   active     the login window was cancelled: the main window alone, the active one
#   other      another program's window (xmessage) was brought to the front and has the focus
#   covered    a window covers the whole screen, the main window has the focus beneath it
#   minimised  the main window is minimised
#   bare       no window manager at all (IDLE_WM=none): the login window up, nothing ever changes
# The anchor, not the suite: a bare Qt main window with a 1 Hz clock in its status bar
# ($BUILD/bench/bare_clock). It starts before the program and runs beside it to the end, never
# focused, pinned and prioritised as the program is; every state's window reads both processes at
# the same instants, so the program's share is set against the anchor's over the same seconds of
# the same machine ("x the anchor"), whatever else the machine does meanwhile.
#   tools/idle_cpu.sh [build-dir] [settle-seconds] [window-seconds]
# IDLE_STATES="login active ..." picks and orders the states (each runs after the ones before it);
# IDLE_RUNS=n measures every state n times in one start and prints the min and median per state;
# IDLE_CPU=7 pins the program and the anchor to that core (taskset); IDLE_WM=none runs without a
# window manager. IDLE_PERF=file records a profile of the first window (perf report -i file);
# IDLE_WINDOWS=file lists the shown windows at the end; IDLE_LOG=file keeps the program's output.
# Prints, per state and window, the share of one core used and the context switches per second, of
# the program and of the anchor, and the program's share over the anchor's.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-bench}"
SETTLE="${2:-20}"
WINDOW="${3:-30}"
RUNS="${IDLE_RUNS:-1}"
WM="${IDLE_WM:-openbox}"
BIN="$PWD/$BUILD/bin"
[ -x "$BIN/Olvenar" ] || { echo "no $BIN/Olvenar: build $BUILD first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (tools/deps.sh's test packages)" >&2; exit 1; }
if [ "$WM" = none ]; then
  STATES="${IDLE_STATES:-bare}"
else
  for t in "$WM" xdotool xmessage; do
    command -v "$t" >/dev/null || { echo "$t is needed (tools/deps.sh's test packages)" >&2; exit 1; }
  done
  STATES="${IDLE_STATES:-login active other covered minimised}"
fi
if [[ " $STATES " == *" anchor "* ]]; then
  echo "the anchor is measured beside every state: \"anchor\" is not a state of its own" >&2
  STATES="$(echo " $STATES " | sed 's/ anchor / /g')"
fi
ANCHOR_BIN="$PWD/$BUILD/bench/bare_clock"
[ -x "$ANCHOR_BIN" ] || echo "no $ANCHOR_BIN: the states are measured without the anchor (build the benchmarks of $BUILD)" >&2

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
export DISPLAY=":$DISP"
if [ "$WM" != none ]; then
  "$WM" >"$WORK/wm.log" 2>&1 &
  PIDS+=($!)
  # The window manager is up once it has claimed the screen (its check window on the root).
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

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
"$PROGRAM/IniSet" "$PROGRAM/System/config.ini" Server "Host=$HOST" "WebHost=$HOST"

unset TIRROWAN_HOME
PIN=()
[ -n "${IDLE_CPU:-}" ] && PIN=(taskset -c "$IDLE_CPU")
# The anchor first: the program's windows then take the focus from it, as a window the user opens
# takes it from the windows already there, and it keeps none for the whole measurement.
ANCHOR=""
if [ -x "$ANCHOR_BIN" ]; then
  "${PIN[@]}" "$ANCHOR_BIN" >/dev/null 2>&1 &
  ANCHOR=$!
  PIDS+=($ANCHOR)
  for _ in $(seq 1 100); do
    [ -n "$(xdotool search --onlyvisible --pid "$ANCHOR" 2>/dev/null | head -n 1)" ] && break
    sleep 0.1
  done
fi
"${PIN[@]}" "$PROGRAM/Olvenar" >"$WORK/olvenar.log" 2>&1 &
APP=$!
PIDS+=($APP)
sleep "$SETTLE"
kill -0 "$APP" 2>/dev/null || { echo "Olvenar ended during start-up:" >&2; cat "$WORK/olvenar.log" >&2; exit 1; }
[ -z "$ANCHOR" ] || kill -0 "$ANCHOR" 2>/dev/null || { echo "the anchor ended during start-up" >&2; exit 1; }

# The program's shown top-level windows, the largest first: after start-up, the main window and
# the login window in front of it. Both are kept by id (a minimised window is not shown).
app_windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
    xdotool getwindowgeometry "$w" | awk -v w="$w" '/Geometry:/ { split($2, s, "x"); print s[1] * s[2], w }'
  done | sort -rn | awk '{print $2}'
}
MAIN=""
LOGIN=""
if [ "$WM" != none ]; then
  MAIN="$(app_windows | head -n 1)"
  [ "$(app_windows | wc -l)" -gt 1 ] && LOGIN="$(app_windows | tail -n 1)"
  [ -n "$MAIN" ] || { echo "no window of Olvenar was found" >&2; exit 1; }
fi
OTHER=""
OTHER_WINDOW=""
start_other() {   # another program's window, at a geometry as xmessage takes it, in OTHER_WINDOW
  xmessage -geometry "$1" "$2" >/dev/null 2>&1 &
  OTHER=$!
  PIDS+=($OTHER)
  OTHER_WINDOW=""
  for _ in $(seq 1 100); do
    OTHER_WINDOW="$(xdotool search --onlyvisible --pid "$OTHER" 2>/dev/null | head -n 1)" || true
    [ -n "$OTHER_WINDOW" ] && break
    sleep 0.1
  done
}
stop_other() {
  if [ -n "$OTHER" ]; then
    kill "$OTHER" 2>/dev/null || true
    wait "$OTHER" 2>/dev/null || true
    OTHER=""
  fi
}

# The login window is cancelled (Escape) once. The window manager raises a modal window with its
# main window when either gets the focus, so the main window is covered only once it is gone.
cancel_login() {
  if [ -n "$LOGIN" ]; then
    xdotool key --window "$LOGIN" Escape
    for _ in $(seq 1 100); do [ "$(app_windows | wc -l)" -le 1 ] && break; sleep 0.1; done
    LOGIN=""
  fi
}

enter_state() {
  case "$1" in
  bare) ;;
  login) [ -n "$LOGIN" ] || return 1 ;;   # the login window is gone after the first round
  active)
    stop_other
    cancel_login
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || true ;;
  other)
    stop_other
    start_other 400x120+40+40 "another program"
    xdotool windowactivate --sync "$OTHER_WINDOW" 2>/dev/null || true ;;
  covered)
    stop_other
    cancel_login
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
    start_other 1400x1000+0+0 "covers the screen"
    # The focus goes back to the main window without raising it: it stays covered.
    xdotool windowfocus --sync "$MAIN" 2>/dev/null || true ;;
  minimised)
    stop_other
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
    xdotool windowminimize --sync "$MAIN" 2>/dev/null || true ;;
  *) echo "unknown state $1" >&2; exit 1 ;;
  esac
  sleep 2   # the program's answer to the change has passed before the window starts
}

# A process's user and system time in clock ticks: the kernel adds the time of every thread that
# ended to its process's count, so a thread that starts and ends inside the window is counted too.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# The scheduler's own count of the time on a core, in nanoseconds, over the threads alive: finer
# than the ticks, but a thread that ends inside the window takes its time away with it. It stands
# only where the same threads were alive at both ends of the window (tasks() the same), else the
# ticks decide.
runtime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
tasks() { ls /proc/"$1"/task 2>/dev/null | sort -n | tr '\n' ' '; }
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$1/status"; }
# The figures of a process at one instant, on one line: tasks;ticks;switches;runtime.
sample() { echo "$(tasks "$1");$(ticks "$1");$(switches "$1");$(runtime "$1")"; }
HZ="$(getconf CLK_TCK)"
# A process's figures between two samples W seconds apart: its share of one core, the share in
# ticks, the ticks, the context switches per second, and 1 when the same threads lived at both
# ends (the share is then the scheduler's count, else the ticks').
window_figures() {
  awk -v a="$1" -v b="$2" -v w="$3" -v hz="$HZ" 'BEGIN {
    split(a, x, ";"); split(b, y, ";")
    same = x[1] == y[1]; t = y[2] - x[2]; s = y[3] - x[3]; r = y[4] - x[4]
    share = same ? 100 * r / 1e9 / w : 100 * t / hz / w
    printf "%.3f %.3f %d %.1f %d\n", share, 100 * t / hz / w, t, s / w, same
  }'
}
RESULTS="$WORK/results"
: >"$RESULTS"
FIRST=1
for run in $(seq 1 "$RUNS"); do
  for state in $STATES; do
    enter_state "$state" || continue
    kill -0 "$APP" 2>/dev/null || { echo "Olvenar ended:" >&2; cat "$WORK/olvenar.log" >&2; exit 1; }
    [ -z "$ANCHOR" ] || kill -0 "$ANCHOR" 2>/dev/null || { echo "the anchor ended" >&2; exit 1; }
    focus="$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)"
    [ -n "$focus" ] || focus="window $(xdotool getwindowfocus 2>/dev/null)"
    # Both processes at the start and at the end of the one window, one right after the other.
    p0="$(sample "$APP")"; a0=""; [ -z "$ANCHOR" ] || a0="$(sample "$ANCHOR")"; w0="$(date +%s.%N)"
    if [ -n "${IDLE_PERF:-}" ] && [ "$FIRST" = 1 ]; then
      # Where the time goes: a profile of the program over the window (perf report -i "$IDLE_PERF").
      perf record -q --call-graph=dwarf,8192 -F "${IDLE_PERF_FREQ:-400}" -p "$APP" -o "$IDLE_PERF" -- sleep "$WINDOW" 2>/dev/null || sleep "$WINDOW"
    else
      sleep "$WINDOW"
    fi
    FIRST=0
    w1="$(date +%s.%N)"; p1="$(sample "$APP")"; a1=""; [ -z "$ANCHOR" ] || a1="$(sample "$ANCHOR")"
    w="$(awk -v a="$w0" -v b="$w1" 'BEGIN { printf "%.6f", b - a }')"
    read -r share tshare t cs same <<<"$(window_figures "$p0" "$p1" "$w")"
    line="$(printf "%-9s run %d over %.1f s: %.3f%% of a core (%.3f%% in ticks: %d at %d/s; %s), %.1f context switches/s" \
      "$state" "$run" "$w" "$share" "$tshare" "$t" "$HZ" \
      "$([ "$same" = 1 ] && echo "same threads throughout" || echo "threads came or went: ticks")" "$cs")"
    if [ -n "$ANCHOR" ]; then
      read -r ashare _ _ acs _ <<<"$(window_figures "$a0" "$a1" "$w")"
      ratio="$(awk -v x="$share" -v a="$ashare" 'BEGIN { if (a > 0) printf "%.2f", x / a; else print "-" }')"
      line="$line; anchor $(printf "%.3f%% of a core, %.1f context switches/s" "$ashare" "$acs"); $ratio x the anchor"
    fi
    echo "$line; load $(cut -d' ' -f1 /proc/loadavg), focus: $focus" | tee -a "$RESULTS"
  done
done
stop_other
[ -n "${IDLE_LOG:-}" ] && cp "$WORK/olvenar.log" "$IDLE_LOG"
[ -n "${IDLE_WINDOWS:-}" ] && command -v xwininfo >/dev/null && xwininfo -root -tree >"$IDLE_WINDOWS" 2>&1
if [ "$RUNS" -gt 1 ]; then
  # Per state over the runs: the min and median of the program's share, of the anchor's over the
  # same windows, and of each window's ratio.
  for state in $STATES; do
    awk -v state="$state" '
      function stats(v, n, what,   i, j, x, m) {
        for (i = 0; i < n; ++i) for (j = i + 1; j < n; ++j) if (v[j] < v[i]) { x = v[i]; v[i] = v[j]; v[j] = x }
        m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
        return sprintf(what, v[0], m)
      }
      BEGIN { n = 0 }
      $1 == state {
        k = 0
        for (i = 1; i < NF; ++i) {
          if ($i ~ /%$/ && $(i + 1) == "of") { if (k++ == 0) p[n] = $i + 0; else a[n] = $i + 0 }
          if ($(i + 1) == "x" && $(i + 2) == "the") r[n] = $i + 0
        }
        ++n
      }
      END {
        if (!n) exit
        line = sprintf("%-9s over %d windows: ", state, n) stats(p, n, "min %.3f%%, median %.3f%% of a core")
        if (length(a)) line = line stats(a, n, "; anchor min %.3f%%, median %.3f%%") stats(r, n, "; min %.2f, median %.2f x the anchor")
        print line
      }' "$RESULTS"
  done
fi
