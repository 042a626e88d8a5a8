#!/usr/bin/env bash
# Runs each libFuzzer target (built by CMake with GALLERY_FUZZERS) for a bounded time from
# the committed seeds. A finding fails the run and is printed in hex.
#
# Usage: run_fuzzers.sh <source dir> <folder of the fuzz targets> [seconds per target]
set -euo pipefail

src=$(cd "$1" && pwd)
targets=$(cd "$2" && pwd)
seconds=${3:-${FUZZ_SECONDS:-45}}
work=$(mktemp -d /tmp/gallery-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The score-file target writes a file every run: a memory file system keeps that cheap.
scratch="$work/tmp"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=$(mktemp -d /dev/shm/gallery-fuzz-XXXXXX); fi
trap 'rm -rf "$work" "$scratch"' EXIT
mkdir -p "$scratch"

status=0
for target in score_file font; do
  corpus="$work/$target-corpus"
  mkdir -p "$corpus"
  # New inputs go to the scratch corpus; the seed folder is only read.
  if TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "$targets/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
       -print_final_stats=1 -artifact_prefix="$work/$target-" \
       "$corpus" "$src/tests/fuzz/seeds/$target" >"$work/$target.log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || true)
    echo "$target: ${runs:-?} executions in ${seconds} s, no finding ($(ls "$corpus" | wc -l) new corpus entries)"
  else
    status=1
    echo "$target: FINDING"
    grep -v '^#' "$work/$target.log" | tail -60
    for artifact in "$work/$target-"*; do
      [ -f "$artifact" ] || continue
      echo "--- $(basename "$artifact") ($(stat -c %s "$artifact") bytes):"
      od -A d -t x1 "$artifact" | head -40
    done
  fi
done
exit $status
