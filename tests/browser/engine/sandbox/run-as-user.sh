#!/bin/sh
# Runs the sandbox test binary ($1) as an ordinary user. As root it switches
# to "nobody" on a display and session bus of its own, since bubblewrap gives
# root no sandbox and root's display and bus are closed to other users.
set -eu
binary=$1
if [ "$(id -u)" != 0 ]; then
  exec "$binary"
fi
user=nobody
group=$(id -gn "$user")
work=$(mktemp -d /tmp/zelvo-sandbox.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The build folder may not be open to other users; a copy is.
cp "$binary" "$work/sandbox-tests"
mkdir -m 700 "$work/home" "$work/run"
chown "$user:$group" "$work/home" "$work/run"
chmod 755 "$work" "$work/sandbox-tests"
setpriv --reuid="$user" --regid="$group" --clear-groups --reset-env \
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/home" PATH=/usr/bin:/bin \
  xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
  dbus-run-session -- "$work/sandbox-tests"
