#!/usr/bin/env bash
# Measures the figures of vantora-replay in bench/README.md, each as the median of RUNS runs (default 7), the runs
# of a comparison taking turns so that a busy moment of the machine hits both sides alike:
#   1. --format summary with every game on 1,000,000 coups, the whole process;
#   2. eight variants on 1,000,000 coups with --jobs 2 against --jobs 1;
#   3. the eight variants with --jobs 1 against eight separate runs of one variant each (with --jobs 1, and with the
#      default);
#   4. the peak memory of the eight variants on 10,000 and on 1,000,000 coups;
#   5. a series of sessions of 200 coups against the same 5,000,000 coups as one session (limits out of reach);
#      eight random tables (--random 1000000 --runs 8) with --jobs 2 against --jobs 1; and the peak memory of the
#      eight variants on 1,000,000 coups in 10 sessions against 10,000, and in 10,000 with the default --jobs
#      against --jobs 1;
#   6. many small random tables (--random 100, summary-csv): 20,000 of them with the default --jobs against --jobs 1,
#      and the peak memory of 1,000 tables against 100,000;
# and, for the second, what the machine itself gives two threads: two separate runs of one variant at the same time
# against one after the other; and, for the scheduling, the eight variants in one run with the default --jobs against
# eight runs of one variant each at the same time, each reading the file itself (one reader per job).
# Build first: cmake --preset release && cmake --build --preset release --target vantora-replay
# Usage: [CORES=0,1] bench/replay_figures.sh [RUNS] [EARLIER_TOOL]
# With CORES, every run of the tool is bound to those processors (taskset -c), as "two free cores" asks.
# With EARLIER_TOOL (an earlier release build of vantora-replay) it measures only the first figure, for both tools,
# and that of --random 1000000 with the same games, the three runs taking turns in each round, and gives the ratios
# to the earlier tool's time within each round, whose median is the figure to quote on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
earlier=${2:-}
tool=build-release/bin/vantora-replay
[ -x "$tool" ] || { echo "build $tool first: cmake --preset release && cmake --build --preset release --target vantora-replay" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
examples/make-permanence.sh 1000000 >"$work/1m.txt"
examples/make-permanence.sh 10000 >"$work/10k.txt"
examples/make-permanence.sh 5000000 >"$work/5m.txt"
if [ -n "${CORES:-}" ]; then
    printf '#!/bin/sh\nexec taskset -c %s %s "$@"\n' "$CORES" "$PWD/$tool" >"$work/tool"
    chmod +x "$work/tool"
    tool=$work/tool
fi

# The whole process's wall time in seconds, to the millisecond.
wall() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) / 1e9 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
if [ -n "$earlier" ]; then
    games=(--format summary --games seven,sleeper,favourite)
    : >"$work/old" >"$work/new" >"$work/random" >"$work/newratio" >"$work/randomratio"
    for _ in $(seq "$runs"); do
        old=$(wall "$earlier" "${games[@]}" "$work/1m.txt")
        new=$(wall "$tool" "${games[@]}" "$work/1m.txt")
        random=$(wall "$tool" "${games[@]}" --random 1000000 --seed 1)
        echo "$old" >>"$work/old"
        echo "$new" >>"$work/new"
        echo "$random" >>"$work/random"
        awk -v a="$new" -v b="$old" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/newratio"
        awk -v a="$random" -v b="$old" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/randomratio"
    done
    echo "medians of $runs rounds: summary, every game, 1,000,000 coups from a file: earlier $(median <"$work/old") s, now $(median <"$work/new") s (ratio $(median <"$work/newratio")×); from --random 1000000: $(median <"$work/random") s (ratio to the earlier file's $(median <"$work/randomratio")×)"
    exit 0
fi

# Every game on, series of sessions so that every variant plays every coup, and eight settings to compare.
common=(--format summary --games seven,sleeper,favourite --sessions --on-win-goal end --on-loss-limit end)
variants=(
    "Hub 500/200=--hub 500,200"
    "Hub 300/200=--hub 300,200"
    "Hub 1000/500=--hub 1000,500"
    "Threshold 950=--hub 500,200 --play-start 950 --on-win close"
    "Threshold 900=--hub 500,200 --play-start 900 --on-win close"
    "Seven and sleeper=--hub 500,200 --games seven,sleeper"
    "Seven and favourite=--hub 500,200 --games seven,favourite"
    "Sessions of 500=--hub 500,200 --session-coups 500"
)
variant_args=()
for v in "${variants[@]}"; do
    variant_args+=(--variant "$v")
done

# Runs the command and prints its wall time in seconds and its peak memory in KiB.
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
    cat "$work/time"
}
# Eight runs of one variant each, one after another: the total wall time.
separate() {
    local total=0 t
    for v in "${variants[@]}"; do
        t=$(measure "$tool" "$@" "${common[@]}" --variant "$v" "$work/1m.txt" | cut -d' ' -f1)
        total=$(awk -v a="$total" -v b="$t" 'BEGIN { print a + b }')
    done
    echo "$total"
}

: >"$work/summary" >"$work/jobs1" >"$work/jobs2" >"$work/ratio" >"$work/sep1" >"$work/sepdefault" >"$work/sepratio"
: >"$work/mem10k" >"$work/mem1m" >"$work/ceiling" >"$work/onerun" >"$work/readers" >"$work/readersratio"
for _ in $(seq "$runs"); do
    measure "$tool" --format summary --games seven,sleeper,favourite "$work/1m.txt" | cut -d' ' -f1 >>"$work/summary"
    one=$(measure "$tool" --jobs 1 "${common[@]}" "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f1)
    two=$(measure "$tool" --jobs 2 "${common[@]}" "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f1)
    echo "$one" >>"$work/jobs1"
    echo "$two" >>"$work/jobs2"
    awk -v a="$one" -v b="$two" 'BEGIN { print a / b }' >>"$work/ratio"
    sep=$(separate --jobs 1)
    echo "$sep" >>"$work/sep1"
    awk -v a="$sep" -v b="$one" 'BEGIN { print a / b }' >>"$work/sepratio"
    separate >>"$work/sepdefault"
    measure "$tool" "${common[@]}" "${variant_args[@]}" "$work/10k.txt" | cut -d' ' -f2 >>"$work/mem10k"
    single=("$tool" --jobs 1 "${common[@]}" --variant "${variants[0]}" "$work/1m.txt")
    start=$(date +%s.%N)
    "${single[@]}" >/dev/null
    "${single[@]}" >/dev/null
    middle=$(date +%s.%N)
    "${single[@]}" >/dev/null &
    "${single[@]}" >/dev/null
    wait
    end=$(date +%s.%N)
    awk -v s="$start" -v m="$middle" -v e="$end" 'BEGIN { print (m - s) / (e - m) }' >>"$work/ceiling"
    measure "$tool" "${common[@]}" "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f2 >>"$work/mem1m"
    onerun=$(measure "$tool" "${common[@]}" "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f1)
    start=$(date +%s.%N)
    for v in "${variants[@]}"; do
        "$tool" --jobs 1 "${common[@]}" --variant "$v" "$work/1m.txt" >/dev/null &
    done
    wait
    end=$(date +%s.%N)
    readers=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }')
    echo "$onerun" >>"$work/onerun"
    echo "$readers" >>"$work/readers"
    awk -v a="$readers" -v b="$onerun" 'BEGIN { print a / b }' >>"$work/readersratio"
done

# 5. Sessions at the cost of their coups, random tables on two threads, memory flat in the number of sessions.
: >"$work/series" >"$work/oneseries" >"$work/seriesratio" >"$work/random1" >"$work/random2" >"$work/randomratio"
: >"$work/mem10s" >"$work/mem10000s" >"$work/mem10000s1"
: >"$work/small1" >"$work/smalldefault" >"$work/smallratio" >"$work/memfew" >"$work/memmany"
random=(--format summary --games seven,sleeper,favourite --random 1000000 --runs 8 --seed 2)
# Limits out of reach, so that one session plays its coups as a series does, without a limit dialog at every coup.
unlimited=(--format summary --games seven,sleeper,favourite --hub 100000000,100000000)
# 6. Tables that cost more to open than to play.
small=(--format summary-csv --random 100 --seed 3)
for _ in $(seq "$runs"); do
    series=$(measure "$tool" --jobs 1 "${unlimited[@]}" --session-coups 200 "$work/5m.txt" | cut -d' ' -f1)
    oneseries=$(measure "$tool" --jobs 1 "${unlimited[@]}" "$work/5m.txt" | cut -d' ' -f1)
    echo "$series" >>"$work/series"
    echo "$oneseries" >>"$work/oneseries"
    awk -v a="$series" -v b="$oneseries" 'BEGIN { print a / b }' >>"$work/seriesratio"
    one=$(measure "$tool" --jobs 1 "${random[@]}" | cut -d' ' -f1)
    two=$(measure "$tool" --jobs 2 "${random[@]}" | cut -d' ' -f1)
    echo "$one" >>"$work/random1"
    echo "$two" >>"$work/random2"
    awk -v a="$one" -v b="$two" 'BEGIN { print a / b }' >>"$work/randomratio"
    measure "$tool" "${common[@]}" --session-coups 100000 "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f2 >>"$work/mem10s"
    measure "$tool" "${common[@]}" --session-coups 100 "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f2 >>"$work/mem10000s"
    measure "$tool" --jobs 1 "${common[@]}" --session-coups 100 "${variant_args[@]}" "$work/1m.txt" | cut -d' ' -f2 >>"$work/mem10000s1"
    one=$(measure "$tool" --jobs 1 "${small[@]}" --runs 20000 | cut -d' ' -f1)
    all=$(measure "$tool" "${small[@]}" --runs 20000 | cut -d' ' -f1)
    echo "$one" >>"$work/small1"
    echo "$all" >>"$work/smalldefault"
    awk -v a="$one" -v b="$all" 'BEGIN { print a / b }' >>"$work/smallratio"
    measure "$tool" "${small[@]}" --runs 1000 | cut -d' ' -f2 >>"$work/memfew"
    measure "$tool" "${small[@]}" --runs 100000 | cut -d' ' -f2 >>"$work/memmany"
done

range() { sort -g "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s–%s", lo, hi }'; }
echo "medians of $runs runs (range in brackets)"
echo "summary, every game, 1,000,000 coups: $(median <"$work/summary") s ($(range "$work/summary"))"
echo "8 variants, --jobs 1: $(median <"$work/jobs1") s ($(range "$work/jobs1")); --jobs 2: $(median <"$work/jobs2") s ($(range "$work/jobs2")); ratio in the same round: $(median <"$work/ratio")× ($(range "$work/ratio"))"
echo "8 separate runs, --jobs 1: $(median <"$work/sep1") s ($(range "$work/sep1")), against the 8 variants in one run with --jobs 1: $(median <"$work/sepratio")× ($(range "$work/sepratio")); 8 separate runs with the default --jobs: $(median <"$work/sepdefault") s ($(range "$work/sepdefault"))"
echo "two separate runs at the same time against one after the other: $(median <"$work/ceiling")× ($(range "$work/ceiling"))"
echo "8 variants in one run, default --jobs: $(median <"$work/onerun") s ($(range "$work/onerun")); 8 runs of one variant at the same time: $(median <"$work/readers") s ($(range "$work/readers")), ratio in the same round: $(median <"$work/readersratio")× ($(range "$work/readersratio"))"
echo "peak memory of the 8 variants: 10,000 coups $(median <"$work/mem10k") KiB ($(range "$work/mem10k")), 1,000,000 coups $(median <"$work/mem1m") KiB ($(range "$work/mem1m"))"
echo "sessions of 200 coups, every game, 5,000,000 coups: $(median <"$work/series") s ($(range "$work/series")); one session: $(median <"$work/oneseries") s ($(range "$work/oneseries")); ratio in the same round: $(median <"$work/seriesratio")× ($(range "$work/seriesratio"))"
echo "8 random tables of 1,000,000 coups, --jobs 1: $(median <"$work/random1") s ($(range "$work/random1")); --jobs 2: $(median <"$work/random2") s ($(range "$work/random2")); ratio in the same round: $(median <"$work/randomratio")× ($(range "$work/randomratio"))"
echo "peak memory of the 8 variants on 1,000,000 coups: 10 sessions $(median <"$work/mem10s") KiB ($(range "$work/mem10s")), 10,000 sessions $(median <"$work/mem10000s") KiB ($(range "$work/mem10000s")), with --jobs 1 $(median <"$work/mem10000s1") KiB ($(range "$work/mem10000s1"))"
echo "20,000 random tables of 100 coups, summary-csv, --jobs 1: $(median <"$work/small1") s ($(range "$work/small1")); default --jobs: $(median <"$work/smalldefault") s ($(range "$work/smalldefault")); ratio in the same round: $(median <"$work/smallratio")× ($(range "$work/smallratio")); peak memory of 1,000 of them $(median <"$work/memfew") KiB ($(range "$work/memfew")), of 100,000 $(median <"$work/memmany") KiB ($(range "$work/memmany"))"
