#!/usr/bin/env bash
# Builds everything (the data set too) and runs the whole test suite; an unexpected skip fails it. SANITIZE=1 builds
# with ASan and UBSan.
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
log="$dir/ctest-output.txt"
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure 2>&1 | tee "$log"
# A skipped test ran nothing, and ctest counts it as no failure: any skip outside VK_ALLOWED_SKIPS (a regular
# expression of test names, empty by default) fails the run.
# Acting as another user needs root: those tests skip for everyone else.
allowed=${VK_ALLOWED_SKIPS:-}
if [ "$(id -u)" -ne 0 ]; then allowed="${allowed:+$allowed|}AnotherUser"; fi
skipped=$(sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(Skipped\)$/\1/p' "$log")
if [ -n "$allowed" ]; then skipped=$(printf '%s\n' "$skipped" | grep -Ev -- "$allowed" || true); fi
if [ -n "$skipped" ]; then
  echo "Tests skipped unexpectedly:"
  printf '  %s\n' "$skipped"
  exit 1
fi
