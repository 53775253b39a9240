#!/usr/bin/env bash
# Builds and runs the whole test suite. With "asan": under AddressSanitizer and UBSan; with "clang": a
# Release build with Clang.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/build.sh "$preset"
ctest --preset "$preset"
