#!/usr/bin/env bash
# Zelvo's developer entry point.
#   ./zelvo.sh run    install what is missing, build, start Zelvo
#   ./zelvo.sh test   install what is missing, build, run every test under Xvfb
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${ZELVO_BUILD_DIR:-$here/build}

packages=(
  build-essential cmake ninja-build pkg-config
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libxml2-dev libicu-dev libjson-glib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libxtst-dev
  xvfb xauth x11-utils dbus dbus-x11 openbox at-spi2-core python3 python3-pyatspi
  clang clang-format libclang-rt-14-dev fonts-dejavu-core fonts-urw-base35 adwaita-icon-theme
  librsvg2-bin desktop-file-utils appstream xdg-utils dpkg-dev
)

die() { echo "zelvo.sh: $*" >&2; exit 1; }

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "these packages are missing and sudo is not available: ${missing[*]}"
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || die "apt-get update failed"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || die "could not install: ${missing[*]} (see apt-get's message above)"
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
    || die "cmake configure failed"
  cmake --build "$build" --parallel "$(nproc)" || die "build failed"
}

run_tests() {
  # A private display with a window manager and a private D-Bus session, so the
  # tests never touch the user's desktop and always see the same screen.
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    dbus-run-session -- "$here/scripts/with-window-manager.sh" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"
}

case "${1:-}" in
  run)
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || die "no display: run this from a desktop session (DISPLAY or WAYLAND_DISPLAY is unset)"
    install_missing
    build_all
    exec "$build/zelvo"
    ;;
  test)
    shift
    install_missing
    build_all
    run_tests "$@"
    # A full run (no ctest filter) also runs the display-free tests under the
    # sanitizers and every fuzz target for a few seconds.
    if [ $# -eq 0 ]; then
      "$here/scripts/ci-hardening.sh"
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
