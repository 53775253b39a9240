#!/usr/bin/env bash
# The long crash-durability loop: N (default 200) headless bot runs, each killed at a random moment
# or right after a random stored write, each followed by the store's checks and a restart
# (tests/app/crash_durability.py; CTest runs 10 of them). Further arguments go to the script
# (--seed S repeats a loop's kill moments, --keep keeps its data folder).
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
shift || true
bash scripts/build.sh default
python3 tests/app/crash_durability.py --jiachu build/default/src/jiachu \
  --journal-lib build/default/tests/libjiachu_write_journal.so --kills "$kills" "$@"
