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
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 120 disp <"$work/display" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$disp"
openbox --sm-disable >"$work/wm.log" 2>&1 &
pids+=($!)
# The window manager is up once it has claimed the screen (its check window on the root).
for _ in $(seq 1 1200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "${pids[1]}" 2>/dev/null || { echo "openbox ended:"; cat "$work/wm.log"; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start"; exit 1; }
"$@"
