#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two programs started on one journal at the same instant, as two `vantora --resume FILE` would be, TRIALS times, on
# a journal of COUPS coups that ended with "Beenden" (whose resume rewrites it): each time one goes on in the journal
# and the other is refused, and the coup that the one wrote is the journal's last line. Under Wine (an EMULATOR
# given) the files are named by the drive Z: that Wine gives the root.
# Usage: two_starts.sh TRIALS COUPS [EMULATOR...] PROGRAM
set -euo pipefail
trials=$1
coups=$2
shift 2
. "$(dirname "$0")/../../scripts/background.sh"
limit=120
named() {
    if [ "$emulated" = 1 ]; then
        echo "Z:${1//\//\\}"
    else
        echo "$1"
    fi
}
emulated=$([ $# -gt 1 ] && echo 1 || echo 0)
program=("$@")

"${program[@]}" make "$(named "$work/evening.vantora")" "$coups"
lines=$(wc -l <"$work/evening.vantora")
status=0
for trial in $(seq "$trials"); do
    dir=$work/$trial
    mkdir "$dir"
    cp "$work/evening.vantora" "$dir/session.vantora"
    for side in a b; do
        "${program[@]}" start "$(named "$dir/session.vantora")" "$(named "$dir/go")" "$(named "$dir/stop")" \
            >"$dir/$side" 2>&1 &
        pids+=($!)
        eval "pid_$side=$!"
    done
    lines() { { cat "$1" 2>/dev/null || true; } | grep -c '' || true; }
    said() { [ "$(lines "$dir/a")" -ge "$1" ] && [ "$(lines "$dir/b")" -ge "$1" ]; }
    started() { said 1; }
    decided() { said 2; }
    wait_for started || { echo "FAIL: trial $trial: the programs did not start"; exit 1; }
    touch "$dir/go"
    wait_for decided || true
    touch "$dir/stop"
    wait "$pid_a" || true
    wait "$pid_b" || true
    outcome=$({ sed -n 2p "$dir/a" && sed -n 2p "$dir/b"; } | tr -d '\r' | sort | tr '\n' ' ')
    if [ "$outcome" != "refused window " ]; then
        echo "FAIL: trial $trial: $outcome"
        cat "$dir/a" "$dir/b"
        status=1
    elif [ "$(tail -n 1 "$dir/session.vantora" | tr -d '\r')" != 11 ]; then
        echo "FAIL: trial $trial: the coup of the window is not the journal's last line"
        tail -n 3 "$dir/session.vantora"
        status=1
    fi
    rm -rf "$dir"
done
[ "$status" = 0 ] && echo "$trials trials on a journal of $lines lines: one window and one refusal each time"
exit "$status"
