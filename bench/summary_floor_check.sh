#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The floor of the summary must give the summary's figures: each of its columns equals the column of the same name of
# `vantora-replay --format summary-csv`, for every combination of games, on the example tables and a generated one.
#   bench/summary_floor_check.sh VANTORA_REPLAY VANTORA_SUMMARY_FLOOR EXAMPLES_DIR [FILE...]
set -euo pipefail
replay=$1
floor=$2
examples=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$examples/make-permanence.sh" 20000 7 >"$work/table.txt"
files=("$examples/tisch-1.txt" "$examples/tisch-2.txt" "$work/table.txt" "$@")
status=0
for file in "${files[@]}"; do
    for games in none seven sleeper favourite seven,sleeper seven,favourite sleeper,favourite seven,sleeper,favourite; do
        # The options' column is quoted and holds commas: it goes, the floor has none.
        "$replay" --format summary-csv --games "$games" "$file" >"$work/replay.out" 2>/dev/null || true
        sed -n '1,2{s/"[^"]*"//;p;}' "$work/replay.out" >"$work/replay.csv"
        "$floor" "$games" "$file" >"$work/floor.out"
        sed -n '1,2p' "$work/floor.out" >"$work/floor.csv"
        # Each column of the floor, looked up by name in the summary's.
        if ! awk -F, 'NR == FNR { if (FNR == 1) for (i = 1; i <= NF; i++) column[$i] = i; else for (i = 1; i <= NF; i++) value[i] = $i; next }
                 FNR == 1 { for (i = 1; i <= NF; i++) name[i] = $i; next }
                 { for (i = 1; i <= NF; i++) if (!(name[i] in column) || value[column[name[i]]] != $i) { print name[i] ": " value[column[name[i]]] " against " $i; bad = 1 } }
                 END { exit bad }' "$work/replay.csv" "$work/floor.csv"; then
            echo "the floor differs from the summary: --games $games $file" >&2
            status=1
        fi
    done
done
exit $status
