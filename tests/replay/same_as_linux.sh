#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build writes what the Linux build writes, byte for byte: every report format and the plot of the
# example tables, read from files and from standard input, with every game on, and the same messages and status;
# random tables of one seed and the sessions report.
# Usage: same_as_linux.sh LINUX_TOOL EXAMPLES_FOLDER WINDOWS_TOOL [RUNNER...]
# RUNNER runs the Windows tool (Wine on Linux). Exits 77 (skipped) when there is no Linux build to compare with.
set -euo pipefail
linux=$1
examples=$2
shift 2
if [ ! -x "$linux" ]; then
    echo "skipped: no Linux build of vantora-replay at $linux (./test.sh --windows makes one)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$examples"
tables=(*.txt)
compare() {
    local name=$1
    shift
    local status_linux=0 status_windows=0
    "$linux" "$@" --plot "$work/linux.svg" >"$work/linux.out" 2>"$work/linux.err" <"${tables[0]}" ||
        status_linux=$?
    "${windows[@]}" "$@" --plot "$work/windows.svg" >"$work/windows.out" 2>"$work/windows.err" <"${tables[0]}" ||
        status_windows=$?
    local failed=0
    for part in out err svg; do
        if ! cmp "$work/linux.$part" "$work/windows.$part"; then
            echo "$name: the $part differs"
            diff <(head -c 2000 "$work/linux.$part") <(head -c 2000 "$work/windows.$part") | head -10 || true
            failed=1
        fi
    done
    if [ "$status_linux" != "$status_windows" ]; then
        echo "$name: status $status_windows, on Linux $status_linux"
        failed=1
    fi
    [ -s "$work/linux.out" ] || [ -s "$work/linux.err" ] || { echo "$name: wrote nothing" && failed=1; }
    return $failed
}
windows=("$@")
failures=0
for format in summary summary-csv jsonl csv; do
    compare "$format of the files" --format "$format" --games seven,sleeper,favourite "${tables[@]}" ||
        failures=$((failures + 1))
    compare "$format of standard input" --format "$format" --games seven,sleeper,favourite - ||
        failures=$((failures + 1))
done
compare "a missing file" --format jsonl no-such-table.txt || failures=$((failures + 1))
# The random tables of a seed, and the sessions report.
compare "random tables" --format jsonl --random 2000 --runs 2 --seed 2027 --games seven,sleeper,favourite ||
    failures=$((failures + 1))
compare "sessions" --format sessions --sessions --hub 100,50 --on-win-goal end --on-loss-limit end "${tables[@]}" ||
    failures=$((failures + 1))
[ $failures -eq 0 ] && echo "the same outputs from ${#tables[@]} tables in 4 formats, random tables and sessions"
exit $failures
