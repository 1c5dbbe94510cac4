#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The resume of a journal against vantora-replay --format jsonl of the same file: a journal of 100,000 coups whose last
# command waited in its dialog, with ANSWERS (default 1,000) :answer lines before its last "# offen:" mark. Medians of
# RUNS (default 7) whole processes of each, taking turns, from the default build (./test.sh builds both; another
# journal_start by VANTORA_JOURNAL_START).
# Usage: bench/resume_figures.sh [RUNS] [ANSWERS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
answers=${2:-1000}
start=${VANTORA_JOURNAL_START:-build/bin/journal_start}
replay=build/bin/vantora-replay
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$start" make "$work/made.vantora" 100000
# Without its "Beenden", and with the coup whose loss limit waited, answered over and over before the program ended.
head -n -2 "$work/made.vantora" >"$work/evening.vantora"
{
    echo "# offen: 17"
    for _ in $(seq "$answers"); do echo ":answer verlustbegrenzung weiterspielen"; done
    echo "# offen: 17"
} >>"$work/evening.vantora"
"$start" resume "$work/evening.vantora"

# The wall-clock seconds of a whole process (the tool's status does not matter here: the answers at the end are left
# over for it).
seconds() {
    local begin=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    awk -v a="$begin" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$work/resume"
: >"$work/replay"
for _ in $(seq "$runs"); do
    seconds "$start" resume "$work/evening.vantora" >>"$work/resume"
    seconds "$replay" --format jsonl "$work/evening.vantora" >>"$work/replay"
done
resume=$(median <"$work/resume")
replayed=$(median <"$work/replay")
echo "resume_s $resume"
echo "replay_jsonl_s $replayed"
awk -v a="$resume" -v b="$replayed" 'BEGIN { printf "resume_to_replay_ratio %.2f\n", a / b }'
