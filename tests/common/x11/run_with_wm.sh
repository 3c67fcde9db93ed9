#!/usr/bin/env bash
# Runs a test program on a private X server (Xvfb) with a small window manager (openbox), so that
# activation, minimising and covering are real. Exits 77 (skipped) when either is missing.
#   run_with_wm.sh PROGRAM [ARGS...]
set -uo pipefail
for t in Xvfb openbox xprop; do
  command -v "$t" >/dev/null || { echo "$t is not installed (tools/deps.sh's test packages): skipped"; exit 77; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number once it accepts clients.
# A private server and its window manager. Both are started again (three tries) when either ends
# before it is up: servers started side by side by parallel tests can race for a display.
start_session() {
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  read -r -t 120 disp <"$work/display" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$disp"
  # The server answers before the window manager connects.
  for _ in $(seq 1 600); do
    xprop -root >/dev/null 2>&1 && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended:"; cat "$work/xvfb.log"; return 1; }
    sleep 0.1
  done
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  # The window manager is up once it has claimed the screen (its check window on the root).
  for _ in $(seq 1 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$wm" 2>/dev/null || { echo "openbox ended:"; cat "$work/wm.log"; return 1; }
    sleep 0.1
  done
  echo "openbox did not start"
  return 1
}
started=0
for _ in 1 2 3; do
  if start_session; then started=1; break; fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  pids=()
done
[ "$started" -eq 1 ] || exit 1
"$@"
