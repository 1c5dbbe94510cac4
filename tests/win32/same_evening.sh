#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The same evening in both front ends: played in the Qt window (the Linux build's ui_same_evening, offscreen), then
# in the Windows window under Wine, which also resumes the Qt window's journal and shows what it showed itself. The
# two journals give the same records, line by line, through the Linux vantora-replay --format jsonl. Exits with 77,
# which ctest reports as skipped, when the Linux build has no Qt window test to play the Qt half.
# Usage: same_evening.sh QT_EVENING LINUX_REPLAY WINE... WINDOW_TESTS
set -euo pipefail
qt_evening=$1
linux_replay=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
for need in "$qt_evening" "$linux_replay"; do
    if [ ! -x "$need" ]; then
        echo "SKIP: $need is not built (./test.sh --windows builds it in build/)"
        exit 77
    fi
done
. "$here/../../scripts/background.sh"
mkdir "$work/qt" "$work/windows"

VANTORA_EVENING_FOLDER=$work/qt QT_QPA_PLATFORM=offscreen:configfile=$here/../ui/screens/1280x1024.json \
    FONTCONFIG_FILE=$here/../fonts/liberation.conf LC_ALL=C.UTF-8 "$qt_evening" >"$work/qt.log" 2>&1 || {
    cat "$work/qt.log"
    echo "FAIL: the evening in the Qt window"
    exit 1
}
qt=$(ls "$work"/qt/*.vantora)
# Wine finds both by paths relative to the folder it starts in.
(cd "$work" && VANTORA_EVENING_FOLDER=windows VANTORA_LINUX_EVENING="qt/$(basename "$qt")" \
    "$@" --gtest_filter=WindowTest.TheQtWindowsEveningPlayedHereAndResumedShowsTheSame) >"$work/windows.log" 2>&1 || {
    cat "$work/windows.log"
    echo "FAIL: the evening in the Windows window"
    exit 1
}
grep -q "\[  PASSED  \] 1 test" "$work/windows.log" || {
    cat "$work/windows.log"
    echo "FAIL: the Windows window's evening did not run"
    exit 1
}
windows=$(ls "$work"/windows/*.vantora)

# Both read from standard input, so that no record names its file; the failed entry makes the status 1 in both.
"$linux_replay" --format jsonl - <"$qt" >"$work/qt.jsonl" 2>"$work/qt.err" || true
"$linux_replay" --format jsonl - <"$windows" >"$work/windows.jsonl" 2>"$work/windows.err" || true
if [ ! -s "$work/qt.jsonl" ] || ! diff "$work/qt.jsonl" "$work/windows.jsonl" || ! diff "$work/qt.err" "$work/windows.err"; then
    echo "FAIL: the journals of the Qt and the Windows window give different records"
    exit 1
fi
echo "the same evening in both windows: $(wc -l <"$work/qt.jsonl") records alike"
