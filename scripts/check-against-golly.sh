#!/usr/bin/env bash
# Cellwright's RLE files and generation step checked against Golly's
# command-line engine (bgolly): random soups at several field sizes, bounded
# and on the torus, under several rules, run the same number of generations
# in both; the live cells must agree. The soups are written by Cellwright's
# own RLE writer, so bgolly also reads every header and body we write, and
# cellwright-run reads every file bgolly writes.
#
#   scripts/check-against-golly.sh
#
# Golly is needed for this check only; Debian's package is installed when
# bgolly is missing (as root, or through sudo). Builds only the driver, in
# build/golly-check.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh

install_missing golly

if [ ! -f build/golly-check/CMakeCache.txt ]; then
    cmake -S . -B build/golly-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCELLWRIGHT_BENCHMARKS=OFF
fi
cmake --build build/golly-check --target cellwright-run
run=build/golly-check/tools/cellwright-run

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Rules and edges to check; CELLWRIGHT_GOLLY_RULES and CELLWRIGHT_GOLLY_EDGES
# narrow them (a step that knows only Conway's rule on a bounded field).
rules=(${CELLWRIGHT_GOLLY_RULES:-B3/S23 B36/S23 B3678/S34678})
edges=(${CELLWRIGHT_GOLLY_EDGES:-bounded torus})
sizes=(1 2 7 32 50 99 100)
generations=(1 5 60 300)

checked=0
failed=0
for rule in "${rules[@]}"; do
    for edge in "${edges[@]}"; do
        for n in "${sizes[@]}"; do
            for seed in 1 2; do
                soup="$work/soup.rle"
                "$run" soup "$n" "$seed" "$rule" "$edge" "$soup"
                for g in "${generations[@]}"; do
                    "$run" run "$soup" "$g" "$work/ours.rle"
                    bgolly -q -q -m "$g" -o "$work/golly.rle" "$soup" >"$work/golly.log" 2>&1 ||
                        { cat "$work/golly.log" >&2; exit 1; }
                    checked=$((checked + 1))
                    if ! "$run" same "$work/ours.rle" "$work/golly.rle" >"$work/difference.txt"; then
                        failed=$((failed + 1))
                        echo "Differs: rule $rule, $edge, n = $n, seed $seed, generation $g" >&2
                        head -20 "$work/difference.txt" >&2
                    fi
                done
            done
        done
    done
done

echo "$checked comparisons with bgolly ($(bgolly 2>&1 | head -1 | sed 's/ Copyright.*//')): $failed differ"
[ "$failed" -eq 0 ]
