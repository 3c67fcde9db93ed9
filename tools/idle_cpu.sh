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
#   anchor     not the suite: a bare Qt main window with a 1 Hz clock in its status bar
#              ($BUILD/bench/bare_clock) while another program's window has the focus, measured
#              the same way in the same run; the suite's states are then also given as a ratio to
#              it (the "other" state is the one to set against it)
#   tools/idle_cpu.sh [build-dir] [settle-seconds] [window-seconds]
# IDLE_STATES="login active ..." picks and orders the states (each runs after the ones before it);
# IDLE_RUNS=n measures every state n times in one start and prints the min and median per state;
# IDLE_CPU=7 pins the measured program to that core (taskset); IDLE_WM=none runs without a
# window manager. IDLE_PERF=file records a profile of the first window (perf report -i file);
# IDLE_WINDOWS=file lists the shown windows at the end; IDLE_LOG=file keeps the program's output.
# Prints, per state and window, the share of one core used and the context switches per second.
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
  STATES="${IDLE_STATES:-login active other covered minimised anchor}"
fi
ANCHOR_BIN="$PWD/$BUILD/bench/bare_clock"
if [[ " $STATES " == *" anchor "* ]] && [ ! -x "$ANCHOR_BIN" ]; then
  echo "no $ANCHOR_BIN: the anchor state is left out (build the benchmarks of $BUILD)" >&2
  STATES="$(echo " $STATES " | sed 's/ anchor / /g')"
fi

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
"${PIN[@]}" "$PROGRAM/Olvenar" >"$WORK/olvenar.log" 2>&1 &
APP=$!
PIDS+=($APP)
sleep "$SETTLE"
kill -0 "$APP" 2>/dev/null || { echo "Olvenar ended during start-up:" >&2; cat "$WORK/olvenar.log" >&2; exit 1; }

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

# The measured process: the suite, or the anchor in its state.
MEASURED=""
ANCHOR=""
start_anchor() {
  "${PIN[@]}" "$ANCHOR_BIN" >/dev/null 2>&1 &
  ANCHOR=$!
  PIDS+=($ANCHOR)
  for _ in $(seq 1 100); do
    [ -n "$(xdotool search --onlyvisible --pid "$ANCHOR" 2>/dev/null | head -n 1)" ] && break
    sleep 0.1
  done
}
stop_anchor() {
  if [ -n "$ANCHOR" ]; then
    kill "$ANCHOR" 2>/dev/null || true
    wait "$ANCHOR" 2>/dev/null || true
    ANCHOR=""
  fi
}

enter_state() {
  MEASURED="$APP"
  [ "$1" = anchor ] || stop_anchor
  case "$1" in
  anchor)
    stop_other
    stop_anchor
    start_anchor
    MEASURED="$ANCHOR"
    start_other 400x120+40+40 "another program"
    xdotool windowactivate --sync "$OTHER_WINDOW" 2>/dev/null || true ;;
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

# The process's user and system time in clock ticks: the kernel adds the time of every thread that
# ended to its process's count, so a thread that starts and ends inside the window is counted too.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$MEASURED/stat"; }
# The scheduler's own count of the time on a core, in nanoseconds, over the threads alive: finer
# than the ticks, but a thread that ends inside the window takes its time away with it. It stands
# only where the same threads were alive at both ends of the window (tasks() the same), else the
# ticks decide.
runtime() { cat /proc/"$MEASURED"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
tasks() { ls /proc/"$MEASURED"/task 2>/dev/null | sort -n | tr '\n' ' '; }
switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "/proc/$MEASURED/status"; }
HZ="$(getconf CLK_TCK)"
RESULTS="$WORK/results"
: >"$RESULTS"
FIRST=1
for run in $(seq 1 "$RUNS"); do
  for state in $STATES; do
    enter_state "$state" || continue
    kill -0 "$APP" 2>/dev/null || { echo "Olvenar ended:" >&2; cat "$WORK/olvenar.log" >&2; exit 1; }
    focus="$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)"
    [ -n "$focus" ] || focus="window $(xdotool getwindowfocus 2>/dev/null)"
    k0="$(tasks)"; t0="$(ticks)"; s0="$(switches)"; r0="$(runtime)"; w0="$(date +%s.%N)"
    if [ -n "${IDLE_PERF:-}" ] && [ "$FIRST" = 1 ]; then
      # Where the time goes: a profile of the program over the window (perf report -i "$IDLE_PERF").
      perf record -q --call-graph=dwarf,8192 -F "${IDLE_PERF_FREQ:-400}" -p "$APP" -o "$IDLE_PERF" -- sleep "$WINDOW" 2>/dev/null || sleep "$WINDOW"
    else
      sleep "$WINDOW"
    fi
    FIRST=0
    r1="$(runtime)"; t1="$(ticks)"; s1="$(switches)"; w1="$(date +%s.%N)"; k1="$(tasks)"
    same=0; [ "$k0" = "$k1" ] && same=1
    awk -v state="$state" -v run="$run" -v t="$((t1 - t0))" -v hz="$HZ" -v s="$((s1 - s0))" -v w0="$w0" -v w1="$w1" -v r="$((r1 - r0))" \
      -v same="$same" -v load="$(cut -d' ' -f1 /proc/loadavg)" -v focus="$focus" 'BEGIN {
      w = w1 - w0
      # The scheduler count where the same threads lived through the window, else the ticks
      # (threads started or ended inside it).
      share = same ? 100 * r / 1e9 / w : 100 * t / hz / w
      printf "%-9s run %d over %.1f s: %.3f%% of a core (%.3f%% in ticks: %d at %d/s; %s), %.1f context switches/s, load %s, focus: %s\n", \
        state, run, w, share, 100 * t / hz / w, t, hz, same ? "same threads throughout" : "threads came or went: ticks", s / w, load, focus
    }' | tee -a "$RESULTS"
  done
done
stop_other
stop_anchor
# Each state against the anchor of the same run (its share of a core over the anchor's).
if grep -q '^anchor ' "$RESULTS"; then
  awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /%$/) { v = $i + 0; break } }
    $1 == "anchor" { a[$3] = v; next } { s[NR] = $1; r[NR] = $3; x[NR] = v }
    END { for (i = 1; i <= NR; ++i) if (i in s && (r[i] in a) && a[r[i]] > 0)
            printf "%-9s run %d: %.2f x the anchor (%.3f%% against %.3f%%)\n", s[i], r[i], x[i] / a[r[i]], x[i], a[r[i]] }' "$RESULTS"
fi
[ -n "${IDLE_LOG:-}" ] && cp "$WORK/olvenar.log" "$IDLE_LOG"
[ -n "${IDLE_WINDOWS:-}" ] && command -v xwininfo >/dev/null && xwininfo -root -tree >"$IDLE_WINDOWS" 2>&1
if [ "$RUNS" -gt 1 ]; then
  for state in $STATES; do
    awk -v state="$state" '$1 == state { for (i = 1; i <= NF; ++i) if ($i ~ /%$/) { v[n++] = $i + 0; break } }
      END {
        for (i = 0; i < n; ++i) for (j = i + 1; j < n; ++j) if (v[j] < v[i]) { x = v[i]; v[i] = v[j]; v[j] = x }
        m = n % 2 ? v[int(n / 2)] : (v[n / 2 - 1] + v[n / 2]) / 2
        printf "%-9s min %.3f%%, median %.3f%% of a core over %d windows\n", state, v[0], m, n
      }' "$RESULTS"
  done
fi
