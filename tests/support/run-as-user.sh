#!/bin/sh
# Runs a test binary ($1, with the rest as its arguments) as an ordinary user,
# for tests whose point is a permission that root would ignore. As root it
# switches to "nobody", as the sandbox test does. Fails when the binary
# skipped a test or ran none, so a run that proves nothing never passes.
set -eu
binary=$1
shift
work=$(mktemp -d /tmp/zelvo-as-user.XXXXXX)
trap 'rm -rf "$work"' EXIT
run() {
  "$@" >"$work/out" 2>&1 && status=0 || status=$?
  cat "$work/out"
  [ "$status" = 0 ] || exit "$status"
  if grep -q '^\[  SKIPPED \]' "$work/out" || ! grep -q '^\[  PASSED  \] [1-9]' "$work/out"; then
    echo "run-as-user.sh: no test ran to its end as an ordinary user" >&2
    exit 1
  fi
}
if [ "$(id -u)" != 0 ]; then
  run "$binary" "$@"
  exit 0
fi
user=nobody
group=$(id -gn "$user")
# The build folder may not be open to other users; a copy is.
mkdir -m 700 "$work/home"
cp "$binary" "$work/tests"
chown "$user:$group" "$work/home"
chmod 755 "$work" "$work/tests"
run setpriv --reuid="$user" --regid="$group" --clear-groups --reset-env \
  env HOME="$work/home" TMPDIR="$work/home" PATH=/usr/bin:/bin "$work/tests" "$@"
