#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds (default 60).
# Seeds: the checked-in corpus of each target, and for the archive and start-up targets the small files the
# game's own writers make (fuzz_seeds) beside the built data set's archive, members and texts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
max_len=200000
command -v clang++ >/dev/null || { echo "clang++ is not installed: no fuzzing"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_FUZZ=ON -DVK_TESTS=OFF \
  -DVK_BENCH=OFF -DVK_SDL=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
mkdir -p "$seeds/start" "$seeds/archive"
build-fuzz/fuzz/fuzz_seeds "$seeds/start" "$seeds/archive" build-fuzz/game "$max_len"
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  [ -d "$seeds/$name" ] && cp -r "$seeds/$name/." "$corpus/"
  [ "$name" = archive ] && { cp build-fuzz/game/vornak2.dat "$corpus/" 2>/dev/null || true; }
  echo "fuzzing $name for ${seconds}s from $(ls "$corpus" | wc -l) seeds"
  "$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
  rm -rf "$corpus"
done
