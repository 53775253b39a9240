#!/usr/bin/env bash
# Builds and runs the game. Arguments go to the game (see `--help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default --target jiachu >/dev/null
exec build/default/src/jiachu "$@"
