#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real vantora.exe under Wine on an X display with openbox and types into it with real key events: the
# session start, coups, a text that is not a number and the menu by F10 and by Alt. Checks the main window's title, its topmost state, that its
# title bar offers a close box and neither a minimise nor a maximise box (the hints Wine makes from the window's
# style), its place and size, and the error box; then plays on and photographs the window with the Hub open beside
# it, as the Linux window's picture shows it. The journal the window wrote in the prefix's %APPDATA% replays with the
# Linux vantora-replay exactly as with the Windows one. Uses the display of ./test.sh --windows when it has one, else
# starts its own. Exits with 77, which ctest reports as skipped, when a tool it needs is missing.
# Usage: real_window.sh PICTURE WINEPREFIX LINUX_REPLAY WINDOWS_REPLAY WINE... PROGRAM
set -euo pipefail
picture=$1
prefix=$2
linux_replay=$3
windows_replay=$4
shift 4
wine=("${@:1:$#-1}")
journals=$(echo "$prefix"/drive_c/users/*/AppData/Roaming/vantora/sessions)
# A fresh prefix has no folder of journals yet.
before=$({ ls "$journals" 2>/dev/null || true; } | wc -l)
limit=40
title="vantora Crest Version"

for need in Xvfb:xvfb openbox:openbox xprop:x11-utils xwininfo:x11-utils xdotool:xdotool import:imagemagick; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done
. "$(dirname "$0")/../../scripts/background.sh"

if [ -z "${DISPLAY:-}" ]; then
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t "$limit" -u "$fd" number || {
        echo "FAIL: Xvfb did not start"
        exit 1
    }
    export DISPLAY=:$number
fi
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    HOME=$work XDG_CONFIG_HOME=$work/.config openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || {
        echo "FAIL: openbox did not start"
        exit 1
    }
fi

"$@" >"$work/vantora.log" 2>&1 &
program=$!
pids+=($program)
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
shown() { [ -n "$(visible "$1")" ]; }
gone() { [ -z "$(visible "$1")" ]; }
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

wait_for shown "Fiktiver Verlust" || {
    echo "FAIL: the session start's dialog did not appear within $limit s"
    cat "$work/vantora.log"
    exit 1
}
# Activated as a click on its title bar would; the field has the focus with its text selected: 800 replaces it, Tab
# goes to OK, Space presses it.
activate() {
    xdotool windowactivate --sync "$(visible "$1")" 2>/dev/null || true
    sleep 0.3
}
activate "Fiktiver Verlust"
xdotool type --delay 40 800
xdotool key Tab space
wait_for gone "Fiktiver Verlust" || fail "\"Fiktiver Verlust\" stays open"
main=$(visible "$title")
[ -n "$main" ] || {
    echo "FAIL: no main window \"$title\""
    exit 1
}
wait_for sh -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
    fail "the main window is not kept above the others: $(xprop -id "$main" _NET_WM_STATE)"

# Motif hints: flags, functions (1 all, 2 resize, 4 move, 8 minimise, 16 maximise, 32 close), decorations.
hints=$(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //')
functions=$(($(cut -d, -f2 <<<"$hints")))
[ $((functions & 32)) -ne 0 ] || fail "no close box: Motif functions $functions"
[ $((functions & (1 | 2 | 8 | 16))) -eq 0 ] || fail "a minimise, maximise or resize function: Motif functions $functions"
allowed=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
grep -q MAXIMIZE <<<"$allowed" && fail "openbox offers to maximise: $allowed"

# The client area with the menu bar, placed as inside the classic frame of a window at 952, 2.
geometry=$(xwininfo -id "$main")
left=$(sed -n 's/ *Absolute upper-left X: *//p' <<<"$geometry")
top=$(sed -n 's/ *Absolute upper-left Y: *//p' <<<"$geometry")
width=$(sed -n 's/ *Width: *//p' <<<"$geometry")
height=$(sed -n 's/ *Height: *//p' <<<"$geometry")
[ "$left,$top,$width,$height" = "955,24,190,606" ] ||
    fail "client and menu bar at $left,$top size ${width}x$height, not 955,24 size 190x606"

# The input has the focus: coups, then a text that is not a number.
for coup in 17 4 32; do
    xdotool type --delay 40 "$coup"
    xdotool key Return
    sleep 0.3
done
xdotool type --delay 40 abc
xdotool key Return
wait_for shown vantora || fail "no error box captioned \"vantora\" for abc"
sleep 0.3
import -window "$(visible vantora)" "$work/error.png" 2>/dev/null || true
xdotool key Return
wait_for gone vantora || fail "the error box stays open"
grep -q _NET_WM_STATE_ABOVE <<<"$(xprop -id "$main" _NET_WM_STATE)" || fail "the main window left the topmost band"

# On as the Linux window's picture plays it: the input still holds abc, selected after the error.
for coup in 0 21 9 26 3 35 12 28 7 19 26 5; do
    xdotool key ctrl+a
    xdotool type --delay 40 "$coup"
    xdotool key Return
    sleep 0.3
    if shown "Fiktiver Verlust"; then
        # Opened again after a win, with the focus where it was left; its OK clicked as the Linux picture's is.
        activate "Fiktiver Verlust"
        xdotool mousemove --window "$(visible "Fiktiver Verlust")" 93 130 click 1
        wait_for gone "Fiktiver Verlust" || fail "\"Fiktiver Verlust\" stays open after a win"
        sleep 0.3
    fi
done
xdotool key Tab Tab Tab space
wait_for shown Hub || fail "\"Hub ein\" did not open the Hub"
sleep 0.5
# Both windows with their frames, as the Linux picture frames them.
import -window root -crop 430x640+712+0 +repage "$picture"
echo "picture: $picture"
xdotool key Tab Tab space
wait_for gone Hub || fail "the Hub stays open"

# The menu from the keyboard: F10, or Alt pressed and released alone, then the arrows and Enter.
xdotool key F10
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Return
wait_for shown Anfangssaldo || fail "F10, Enter, Enter did not open \"Anfangssaldo\""
sleep 0.3
xdotool key Tab space
wait_for gone Anfangssaldo || fail "\"Anfangssaldo\" stays open"
xdotool key alt
sleep 0.3
xdotool key Right Right Return
wait_for shown "Vantora 3.0" || fail "Alt, Right, Right, Enter did not open \"Vantora 3.0\""
sleep 0.3
xdotool key space
wait_for gone "Vantora 3.0" || fail "\"Vantora 3.0\" stays open"
[ $status -eq 0 ] && echo "title, topmost band, title bar, place and size, error box, the menu by F10 and Alt: as they should be"

# The evening's journal, written as it was played: the same records through both tools.
journals=$(echo "$prefix"/drive_c/users/*/AppData/Roaming/vantora/sessions)
journal=$(ls -t "$journals"/*.vantora 2>/dev/null | head -1 || true)
if [ -z "$journal" ] || [ "$(ls "$journals" | wc -l)" -le "$before" ]; then
    fail "no new journal in $journals"
elif [ ! -x "$linux_replay" ]; then
    echo "the Linux vantora-replay ($linux_replay) is not built: the journal was not compared"
else
    "$linux_replay" --format jsonl - <"$journal" >"$work/linux.jsonl" || true
    "${wine[@]}" "$windows_replay" --format jsonl - <"$journal" >"$work/windows.jsonl" || true
    if [ ! -s "$work/linux.jsonl" ] || ! cmp -s "$work/linux.jsonl" "$work/windows.jsonl"; then
        fail "the journal replays differently on Linux and Windows (or not at all): $journal"
    elif [ "$(grep -c '"coup"' "$work/linux.jsonl" || true)" -lt 15 ]; then
        fail "the journal holds fewer than the 15 coups played: $journal"
    else
        echo "the journal $(basename "$journal") replays alike with both tools: $(wc -l <"$work/linux.jsonl") records"
    fi
fi

# Ended as a crash would end it, and started again with --resume: the same evening, without the session start's
# dialog, its next coup written to the same journal.
if [ -n "$journal" ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    wait_for gone "$title" || fail "the main window stays after its program was ended"
    lines=$(wc -l <"$journal")
    "$@" --resume >"$work/resumed.log" 2>&1 &
    pids+=($!)
    wait_for shown "$title" || fail "the resumed window did not appear"
    sleep 1
    shown "Fiktiver Verlust" && fail "the resumed session started anew with \"Fiktiver Verlust\""
    xdotool windowactivate --sync "$(visible "$title")" 2>/dev/null || true
    sleep 0.3
    xdotool type --delay 40 8
    xdotool key Return
    wait_for sh -c "[ \$(wc -l <'$journal') -gt $lines ]" || fail "the resumed session did not go on in $journal"
    [ "$(tail -1 "$journal")" = 8 ] || fail "the resumed session's coup is not the journal's last line: $(tail -1 "$journal")"
    [ $status -eq 0 ] && echo "resumed with --resume, the next coup in the same journal"

    # A message box is captioned "vantora", the main window by its title.
    windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l; }
    end_program() {
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    }
    answer_box() {
        xdotool windowactivate --sync "$(visible vantora)" 2>/dev/null || true
        sleep 0.3
        xdotool key Return
    }

    # A write that broke off in the last line, as a full disk leaves it: the resume says so before its window, goes
    # on from the line before, and the next coup stands on a line of its own (a dialog it opens may wait).
    end_program "$!"
    wait_for gone "$title" || fail "the resumed window stays after its program was ended"
    printf 3 >>"$journal"
    "$@" --resume >"$work/cut.log" 2>&1 &
    cut=$!
    pids+=($cut)
    wait_for shown vantora || fail "the resume of a journal whose last line was cut short did not say so"
    gone "$title" || fail "the window of a cut journal opened before its message was read"
    answer_box
    wait_for shown "$title" || fail "the window of a cut journal did not open"
    xdotool windowactivate --sync "$(visible "$title")" 2>/dev/null || true
    sleep 0.3
    xdotool type --delay 40 7
    xdotool key Return
    after_8() { awk 'last == "8" && ($0 == "7" || $0 == "# offen: 7") { ok = 1 } { last = $0 } END { exit !ok }' "$journal"; }
    wait_for after_8 || fail "after a cut line the next coup did not follow the line before: $(tail -n 3 "$journal" | tr '\n' '|')"
    ! grep -qx 83 "$journal" || fail "the cut line joined the next coup"
    end_program "$cut"
    wait_for gone "$title" || fail "the window of the cut journal stays after its program was ended"
    [ $status -eq 0 ] && echo "a last line cut short: told, dropped, and the next coup on a line of its own"

    # Two starts at once on the journal: one window, and a refusal, whose program ends once it is read.
    named=$(echo "Z:$journal" | tr / '\\')
    "$@" --resume "$named" >"$work/first.log" 2>&1 &
    first=$!
    "$@" --resume "$named" >"$work/second.log" 2>&1 &
    second=$!
    pids+=($first $second)
    both() { shown vantora && shown "$title"; }
    wait_for both || fail "two starts on one journal did not show a window and a refusal"
    sleep 1
    [ "$(windows)" = 1 ] || fail "two starts on one journal opened $(windows) windows"
    answer_box
    one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
    wait_for one_ended || fail "the refused program did not end"
    end_program "$first"
    end_program "$second"
    [ $status -eq 0 ] && echo "two starts on one journal: one window and one refusal"
fi
exit $status
