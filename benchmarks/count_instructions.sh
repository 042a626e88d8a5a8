#!/usr/bin/env bash
# Instructions per pass, the game's against the floor's, counted by callgrind: ten passes of
# each kind, after one that loads and warms everything. Counts are stable from run to run,
# unlike times on a shared machine.
#   benchmarks/count_instructions.sh [path to passes_benchmark [--window]]
# --window counts the passes in a real window of the DISPLAY, the flip included, as they run in
# play (the game's alone: see passes_benchmark.cpp).
set -euo pipefail
benchmark="${1:-build-bench/benchmarks/passes_benchmark}"
shift || true
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/counts" "$benchmark" --count "$@" >/dev/null 2>"$out/log" ||
  { cat "$out/log" >&2; exit 1; }
# Each dump names its group in its "desc: Trigger" line; its "totals:" line is the group's
# count over every thread (its "summary:" line is not, where a library draws on threads).
for dump in "$out"/counts.[0-9]*; do
  awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
       /^totals:/ { total = $2 }
       END { print name "\t" total }' "$dump"
done | awk -F'\t' '{ split($1, words, " "); count[words[1], words[2]] = $2 / 10
    if (!(words[1] in seen)) { seen[words[1]] = 1; names[++n] = words[1] } }
  END {
    printf "%-12s %14s %14s %8s\n", "pass", "game instr", "floor instr", "ratio"
    for (i = 1; i <= n; ++i) {
      p = names[i]
      if ((p, "floor") in count)
        printf "%-12s %14d %14d %8.2f\n", p, count[p, "game"], count[p, "floor"], count[p, "game"] / count[p, "floor"]
      else
        printf "%-12s %14d %14s %8s\n", p, count[p, "game"], "-", "-"
    }
  }'
