#!/usr/bin/env bash
# Builds everything (the data set too) and runs the whole test suite. SANITIZE=1 builds with ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags+=(-DVK_SANITIZE=ON -DVK_BENCH=OFF)
fi
if [ "${CI:-}" = true ]; then flags+=(-DVK_WERROR=ON); fi
cmake -S . -B "$dir" "${flags[@]}"
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure
