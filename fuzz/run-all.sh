#!/usr/bin/env bash
# Builds the fuzz targets when needed and runs each for SECONDS seconds.
#   fuzz/run-all.sh SECONDS [TARGET...]
# Exits non-zero when a target finds a crash, a hang, a leak or a broken
# property; the input that did it is kept in $build/artifacts/.
# Needs clang and libFuzzer (Debian: clang, libclang-rt-14-dev).
set -euo pipefail

seconds=${1:?usage: fuzz/run-all.sh SECONDS [TARGET...]}
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${ZELVO_FUZZ_BUILD_DIR:-$root/build-fuzz}
shared_feeds=$root/../shared/feeds/corpus

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DZELVO_BUILD_FUZZERS=ON -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target zelvo_fuzzers --parallel "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$here"/*_fuzz.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
fi

mkdir -p "$build/artifacts" "$build/logs"
passed=0
failed=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus=("$build/corpus/$name" "$here/corpus/$name")
  max_len=8192
  if [ "$name" = FeedReader ]; then
    max_len=65536
    # The shared real-world feeds are read in place, never copied.
    [ -d "$shared_feeds" ] && corpus+=("$shared_feeds")
  fi
  mkdir -p "$build/corpus/$name"
  log=$build/logs/$name.log
  echo "== $target (${seconds}s)"
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$max_len" -artifact_prefix="$build/artifacts/$name-" -print_final_stats=1 \
      "${corpus[@]}" >"$log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^(stat::number_of_executed_units|Done )' "$log" || true
  else
    failed+=("$target")
    tail -n 60 "$log"
    echo "!! $target failed; log: $log, input: $build/artifacts/$name-*"
  fi
done

echo "fuzz: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
