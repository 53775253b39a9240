#!/usr/bin/env bash
# Runs clang-tidy over src/ with the checks of .clang-tidy. Fails on any finding.
#
# Most of clang-tidy's time on a file goes to the headers it includes, nearly the same for every
# file; so src/ is read 8 files at a time, in the combined sources of a unity build (configured in
# build/tidy, nothing is compiled there). A batch whose files clash (two helpers of one name) is read
# again file by file on the default preset's compile commands (scripts/tidy_batches.py).
#   scripts/tidy.sh FILE...  checks just those files, one by one, on the default preset's commands.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
if [ ! -f build/default/compile_commands.json ]; then
  cmake --preset default >/dev/null
fi
if [ "$#" -gt 0 ]; then
  exec run-clang-tidy -quiet -p build/default -j "$jobs" "$@"
fi
cmake -S . -B build/tidy -G Ninja -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
  -DJIACHU_BUILD_TESTS=OFF -DJIACHU_BUILD_BENCH=OFF >/dev/null
python3 scripts/tidy_batches.py "$PWD/src" build/tidy build/default "$jobs"
