#!/usr/bin/env bash
# Hardening checks for CI, after the ordinary test run:
#   1. the display-free tests built with AddressSanitizer (leak checking
#      included) and UndefinedBehaviorSanitizer;
#   2. every fuzz target for a few seconds (about a minute in all).
# Needs the packages zelvo.sh installs (clang and libclang-rt-14-dev among them).
#   scripts/ci-hardening.sh [SECONDS_PER_FUZZ_TARGET]   (default 6)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
asan_build=${ZELVO_ASAN_BUILD_DIR:-$here/build-asan}
seconds=${1:-6}
jobs=$(nproc)

die() { echo "ci-hardening.sh: $*" >&2; exit 1; }
command -v clang++ >/dev/null || die "clang++ is missing (./zelvo.sh test installs it)"

echo "== sanitizer build of the display-free tests"
# -O1 and line tables only: the usual sanitizer set-up, and a quicker build.
cmake -S "$here" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DZELVO_SANITIZE=ON -DZELVO_BUILD_BENCH=OFF >/dev/null || die "cmake configure (sanitizers) failed"
cmake --build "$asan_build" --target zelvo_core_tests --parallel "$jobs" || die "sanitizer build failed"

echo "== display-free tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan_build" -L core --output-on-failure --timeout 300 --parallel "$jobs" \
  || die "the display-free tests failed under the sanitizers"

echo "== fuzz targets, ${seconds}s each"
"$here/fuzz/run-all.sh" "$seconds" || die "a fuzz target failed (see above)"
