#!/usr/bin/env bash
# Runs a command with openbox managing the current display, then stops openbox.
set -u
openbox >/dev/null 2>&1 &
wm=$!
# Give the window manager a moment to take the screen before windows appear.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
