#!/usr/bin/env bash
# Runs a command with openbox managing the current display, then stops openbox.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
openbox >"$log" 2>&1 &
wm=$!
# Give the window manager a moment to take the screen before windows appear.
took=no
for _ in $(seq 50); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    took=yes
    break
  fi
  sleep 0.1
done
[ "$took" = yes ] || echo "with-window-manager: openbox did not take the display within 5 s" >&2
"$@"
status=$?
# Tests that need a window manager fail in puzzling ways without one: say so.
if ! kill -0 "$wm" 2>/dev/null; then
  wait "$wm"
  echo "with-window-manager: openbox exited (status $?) before the command ended; it printed:" >&2
  cat "$log" >&2
fi
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
