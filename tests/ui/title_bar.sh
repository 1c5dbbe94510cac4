#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the window program on a virtual X server under openbox with its default settings and checks what the window
# manager offers in the title bars: a close box, and neither a minimise nor a maximise box, on the main window after
# several starts in a row (new sessions, resumed ones and ones without a journal), and on each of the seven dialogs
# and the error message, each of them the main window's own. The dialogs are opened by the keyboard, as a player
# opens them. Exits with 77, which ctest reports as skipped, when a tool it needs is missing.
# Usage: title_bar.sh PROGRAM
set -euo pipefail
program=$1
title="vantora Crest Version"
limit=40 # seconds that each wait may take; a sanitized build starts slowly on a busy machine

for need in Xvfb:xvfb openbox:openbox xprop:x11-utils xwininfo:x11-utils xdotool:xdotool; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done
if ! mkdir -m 1777 /tmp/.X11-unix 2>/dev/null && [ ! -d /tmp/.X11-unix ]; then
    echo "SKIP: /tmp/.X11-unix, where the X server listens, is missing and cannot be made"
    exit 77
fi

. "$(dirname "$0")/../../scripts/background.sh"

# A display of our own: Xvfb picks a free number and writes it to a descriptor.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t "$limit" -u "$fd" number || {
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
}
export DISPLAY=:$number
# The window manager with its default settings, in a home of its own.
HOME=$work XDG_CONFIG_HOME=$work/.config openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || {
    echo "FAIL: openbox did not start"
    exit 1
}
# The journals of these starts stay in the private folder.
export XDG_DATA_HOME=$work/data

status=0
fail() {
    echo "FAIL: $*"
    status=1
}
# xdotool takes a pattern: the title's "?" and "." stand for themselves.
window_id() { xdotool search --onlyvisible --name "^$(sed 's/[][\\.*^$?+(){}|]/\\&/g' <<<"$1")\$" 2>/dev/null | head -1; }
# openbox writes the allowed actions once it manages the window.
managed() { xprop -id "$(window_id "$1")" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q _NET_WM_ACTION_CLOSE; }
# The main window's start has ended once it stays on top.
on_top() { xprop -id "$(window_id "$title")" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
gone() { [ -z "$(window_id "$1")" ]; }

# Checks the title bar of the window named $1, which must be open now; a dialog ($2 = dialog) must also belong to the
# main window.
check() {
    local name=$1 kind=${2:-main}
    if ! wait_for managed "$name"; then
        fail "\"$name\" did not appear under openbox within $limit s"
        cat "$work/vantora.log"
        return
    fi
    local id allowed
    id=$(window_id "$name")
    allowed=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
        if grep -q "_NET_WM_ACTION_$action" <<<"$allowed"; then
            fail "openbox offers $action for \"$name\" ($where): $allowed"
        fi
    done
    if [ "$kind" = dialog ]; then
        local owner
        owner=$(xprop -id "$id" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
        if [ -z "$owner" ] || [ $((owner)) -ne $(($(window_id "$title"))) ]; then
            fail "\"$name\" does not belong to the main window (WM_TRANSIENT_FOR: ${owner:-none})"
        fi
    fi
    checked=$((checked + 1))
}
checked=0

key() { xdotool key --delay 80 "$@"; }
typed() { xdotool type --delay 80 "$@"; }
start() {
    env -u QT_QPA_PLATFORM "$program" "$@" >"$work/vantora.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}
stop() {
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
}
# Waits for the dialog $1, checks it, presses the keys that close it and waits until it is gone.
dialog() {
    local name=$1
    shift
    check "$name" dialog
    key "$@"
    wait_for gone "$name" || fail "\"$name\" stayed open after the keys $*"
    # The window beneath takes the keyboard back.
    sleep 0.5
}

# Several starts in a row: the title bar is decided anew on each, and a resumed session, which starts without a
# dialog, sets its window on top while the window manager is still framing it.
for options in "" --resume --resume "" --no-journal --resume --no-journal --resume; do
    where="start ${options:-with a new journal}"
    start $options
    if [ "$options" != --resume ]; then
        # A new session begins with "Fiktiver Verlust"; Tab goes from its field to "OK".
        dialog "Fiktiver Verlust" Tab Return
    fi
    wait_for on_top || fail "the main window ($where) did not come on top"
    sleep 0.5
    check "$title"
    stop
done

# Every dialog, opened by the keyboard in one session.
where="the dialogs"
start --no-journal
dialog "Fiktiver Verlust" Tab Return
wait_for on_top || fail "the main window did not come on top"
check "$title"
# "Datei" opens; its menu takes the keys once it is shown.
menu() {
    key F10 Return
    sleep 0.5
    key "$@"
}
menu Return # "1. Anfangssaldo eingeben"
dialog "Anfangssaldo" Tab Return
menu Up Return # "Beenden"
dialog "Beenden?" Tab Return # "Weiterspielen"
key F10 Right Right Return # "Info"
dialog "Vantora 3.0" Return
# From the input over "Reset" and "Vantora" to "Hub ein"; a gain of one unit ends the play.
key Tab Tab Tab space
check "Hub" dialog
typed 1
key Tab
typed 1
key Tab Return
wait_for gone "Hub" || fail "the Hub stayed open"
sleep 0.5
key shift+Tab shift+Tab shift+Tab
# Five different coups bring a bet of five numbers, which the sixth hits: the win goal, and after the win
# "Fiktiver Verlust".
for coup in 1 2 3 4 5 1; do
    typed $coup
    key Return
done
dialog "Beenden mit Gewinn" alt+F4 # its close box
dialog "Fiktiver Verlust" alt+F4
# A loss limit above the balance and a far win goal: the next coup reaches the limit. The Hub's focus is on its first
# field again, as at every opening.
key Tab Tab Tab space
check "Hub" dialog
typed -- -1030
key Tab
typed 1000
key Tab Return
wait_for gone "Hub" || fail "the Hub stayed open"
sleep 0.5
key shift+Tab shift+Tab shift+Tab
typed 7
key Return
check "Verlustbegrenzung" dialog
key Tab Return # "Weiterspielen" opens the Hub inside the dialog
check "Hub" dialog
key alt+F4
wait_for gone "Verlustbegrenzung" || fail "\"Verlustbegrenzung\" stayed open after the Hub"
sleep 0.5
typed x
key Return
dialog "vantora" Return # the error message, captioned with the application's title
stop

[ $status -eq 0 ] && echo "under openbox: a close box and no minimise or maximise box on $checked title bars"
exit $status
