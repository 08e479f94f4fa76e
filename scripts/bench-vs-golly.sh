#!/usr/bin/env bash
# Cellwright's generation step side by side with Golly's command-line engine
# (bgolly, QuickLife) on the same work: one 100 x 100 soup, half alive at
# the start, on a bounded field (dead cells all around), the same
# generations from the same start, under Conway's rule and under HighLife.
# Prints the time per generation of both, and their ratio, while the soup
# is busy and (Conway's) after it has settled.
#
#   scripts/bench-vs-golly.sh [golly-runs]    default 15 runs of bgolly
#
# Golly is needed for this comparison only; Debian's package is installed
# when bgolly is missing (as root, or through sudo). Builds only the
# benchmark, in build/release as scripts/cellwright.sh configures it.
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh
golly_runs="${1:-15}"

install_missing golly

if [ ! -f build/release/CMakeCache.txt ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build/release --target cellwright_bench
bench=build/release/bench/cellwright_bench

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" --write_soup="$work/conway.rle"
sed 's/rule = B3\/S23:/rule = B36\/S23:/' "$work/conway.rle" >"$work/highlife.rle"

# compare NAME: the "soup" benchmarks of the rule (soup for Conway's,
# soup_NAME otherwise) against bgolly on $work/NAME.rle. Leaves one line per
# phase in $work/NAME.txt: from, to, ours and Golly's ns per generation.
compare() {
    local name="$1" filter
    filter="$([ "$name" = conway ] && echo soup || echo "soup_$name")"

    # Ours: the "soup" benchmarks, one per phase, each running generations
    # from..to of the soup over and over; the median time of a round divided by
    # its generations. One line per phase: from, to, ns per generation and the
    # live cells after generation `to`.
    if ! "$bench" --benchmark_filter="^$filter/" --benchmark_out="$work/ours.json" \
        --benchmark_out_format=json >"$work/ours.log" 2>&1; then
        cat "$work/ours.log" >&2
        exit 1
    fi
    awk -F': ' -v filter="$filter" '
        /"name":/ {
            median = $2 ~ ("^\"" filter "/.*_median\",$")
            if (median) {
                match($2, /from:[0-9]+/); from = substr($2, RSTART + 5, RLENGTH - 5)
                match($2, /to:[0-9]+/); to = substr($2, RSTART + 3, RLENGTH - 3)
            }
        }
        median && /"real_time":/ { sub(/,$/, "", $2); time = $2 }
        median && /"time_unit":/ { gsub(/[",]/, "", $2); scale = $2 == "us" ? 1e3 : $2 == "ms" ? 1e6 : 1 }
        median && /"generations":/ { sub(/,$/, "", $2); generations = $2 }
        median && /"population":/ {
            sub(/,$/, "", $2)
            printf "%d %d %.1f %d\n", from, to, time * scale / generations, $2
        }' "$work/ours.json" >"$work/ours.txt"
    last="$(awk '$2 > last { last = $2 } END { print last }' "$work/ours.txt")"

    # Both must have computed the same thing: the live cells after each phase
    # agree ("2,000: 280" in bgolly's report).
    bgolly -m "$last" "$work/$name.rle" | tr -d , >"$work/golly-population.txt"
    while read -r _ to _ ours_population; do
        golly_population="$(awk -F': ' -v g="$to" '$1 == g { print $2 }' "$work/golly-population.txt")"
        if [ "$golly_population" != "$ours_population" ]; then
            echo "The two disagree after generation $to:" \
                "$ours_population live cells here, ${golly_population:-none} in bgolly" >&2
            exit 1
        fi
    done <"$work/ours.txt"

    # Golly: with -b, bgolly prints a time stamp in seconds after loading
    # (generation 0) and after every generation. The time per generation of a
    # phase is the span between its stamps over its generations, so start-up
    # and reading the file do not count. Median of the runs, per phase.
    for _ in $(seq "$golly_runs"); do
        bgolly -b -q -q -m "$last" "$work/$name.rle" >"$work/stamps.txt"
        awk 'NR == FNR { from[NR] = $1; to[NR] = $2; phases = NR; next }
             /^This is|^- / { next }
             { for (i = 1; i <= NF; ++i) stamp[count++] = $i }
             END {
                 for (p = 1; p <= phases; ++p)
                     printf "%d %.1f\n", p, (stamp[to[p]] - stamp[from[p]]) / (to[p] - from[p]) * 1e9
             }' "$work/ours.txt" "$work/stamps.txt"
    done >"$work/golly.txt"
    local phase=0
    while read -r from to ours_ns _; do
        phase=$((phase + 1))
        golly_ns="$(awk -v p="$phase" '$1 == p { print $2 }' "$work/golly.txt" | sort -g |
            awk '{ runs[NR] = $1 } END { print runs[int((NR + 1) / 2)] }')"
        echo "$from $to $ours_ns $golly_ns"
    done <"$work/ours.txt" >"$work/$name.txt"
}

compare conway
compare highlife

echo
echo "The same soup in both: 100 x 100, half alive at the start, bounded; Conway's soup is"
echo "busy up to about generation 500, settled into still lifes and blinkers by 1000."
echo "Nanoseconds per generation; Cellwright: median of 9 repetitions, bgolly: median of $golly_runs runs."
printf '  %-10s %-16s %12s %12s %20s\n' "rule" "generations" "Cellwright" "bgolly" "bgolly / Cellwright"
for name in conway highlife; do
    while read -r from to ours_ns golly_ns; do
        awk -v name="$name" -v from="$from" -v to="$to" -v ours="$ours_ns" -v golly="$golly_ns" 'BEGIN {
            printf "  %-10s %-16s %12.1f %12.1f %20.1f\n", name, from " to " to, ours, golly, golly / ours
        }'
    done <"$work/$name.txt"
done
