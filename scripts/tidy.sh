#!/usr/bin/env bash
# Runs clang-tidy over src/ with the checks of .clang-tidy, on the compile commands of the default
# preset (configured here if need be). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ ! -f build/default/compile_commands.json ]; then
  cmake --preset default >/dev/null
fi
run-clang-tidy -quiet -p build/default -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$PWD/src/" "$@"
