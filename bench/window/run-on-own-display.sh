#!/bin/sh
# Runs a command on a private 2560 x 1440 X display with a window manager and
# a private D-Bus session, whatever display the caller has.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
exec xvfb-run -a -s "-screen 0 2560x1440x24 -nolisten tcp" \
  dbus-run-session -- "$here/scripts/with-window-manager.sh" "$@"
