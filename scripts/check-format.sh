#!/usr/bin/env bash
# Fails, naming each line, where a C++ source differs from what clang-format
# makes of it with the project's .clang-format.
#   scripts/check-format.sh            check every source
#   clang-format -i FILE...            reformat what it names
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (./zelvo.sh test installs it)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h')
fi
clang-format --style=file --dry-run --Werror "${files[@]}"
