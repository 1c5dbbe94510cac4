#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the window program in a Wayland session as GNOME and KDE Plasma start one (XDG_SESSION_TYPE, WAYLAND_DISPLAY
# and DISPLAY set), on a headless weston with XWayland in a private runtime folder, and checks where its window goes:
#   with XWayland                                 through X11: its main window is an X11 window, and no notice
#   without DISPLAY; with a DISPLAY that no       natively on Wayland, with the notice on standard error, once
#   server answers; with "-platform wayland"
# The four runs go side by side. Exits with 77, which ctest reports as skipped, when a tool it needs is missing.
# Usage: wayland_session.sh PROGRAM
set -euo pipefail
program=$1
title="vantora Crest Version"
notice="vantora: runs natively on Wayland"
budget=150 # seconds that all waits together may take; a sanitized build starts slowly on a busy machine

for need in weston:weston Xwayland:xwayland xwininfo:x11-utils; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done
if [ "$(dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null)" != "install ok installed" ]; then
    echo "SKIP: Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"
    exit 77
fi
# Xwayland listens in /tmp/.X11-unix, which a desktop system makes at boot and a bare container may lack.
if ! mkdir -m 1777 /tmp/.X11-unix 2>/dev/null && [ ! -d /tmp/.X11-unix ]; then
    echo "SKIP: /tmp/.X11-unix, where Xwayland listens, is missing and cannot be made"
    exit 77
fi

# $work is private, as Wayland wants its runtime folder.
. "$(dirname "$0")/../../scripts/background.sh"

show_logs() {
    for log in "$work"/*.log; do
        echo "--- ${log##*/}"
        tail -n 30 "$log"
    done
}
fail() {
    echo "FAIL: $*"
    status=1
}
status=0

# The waits share one deadline, well inside ctest's time-out, so that a run on a busy machine fails with its logs
# instead of being killed without them; when each step ended goes into the logs as well.
deadline=$((SECONDS + budget))
wait_until() {
    limit=$((deadline > SECONDS ? deadline - SECONDS : 0))
    wait_for "$@"
}
step() { echo "${SECONDS} s: $*" >>"$work/steps.log"; }

socket=vantora-test
XDG_RUNTIME_DIR=$work weston --backend=headless-backend.so --width=1280 --height=1024 --xwayland --no-config \
    --idle-time=0 --socket=$socket >"$work/weston.log" 2>&1 &
pids+=($!)
weston_ready() {
    kill -0 "${pids[0]}" 2>/dev/null || return 0 # gone: stop waiting
    grep -q 'xserver listening on display' "$work/weston.log"
}
wait_until weston_ready || true
step "weston"
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
if [ -z "$display" ]; then
    show_logs
    echo "FAIL: weston did not start with XWayland within $budget s"
    exit 1
fi

declare -A pid_of
# Starts the program in the session, changed by what env(1) takes before the program (VARIABLE=VALUE, -u VARIABLE);
# its output goes to CASE.log, its journal into a data folder of its own.
start() {
    local case=$1
    shift
    env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/$case" XDG_SESSION_TYPE=wayland \
        WAYLAND_DISPLAY=$socket DISPLAY="$display" \
        env "$@" >"$work/$case.log" 2>&1 &
    pids+=($!)
    pid_of[$case]=$!
}
start xwayland "$program"
start no-display -u DISPLAY "$program"
start dead-display DISPLAY=:999 "$program"
start user-choice "$program" -platform wayland

# Through X11: the main window, shown.
window_shown() {
    local info
    info=$(DISPLAY=$display timeout 10 xwininfo -name "$title" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"
}
if ! wait_until window_shown; then
    fail "with XWayland the main window \"$title\" is not shown as an X11 window within $budget s"
fi
step "the window through XWayland"
count=$(DISPLAY=$display timeout 10 xwininfo -root -tree | grep -c "\"$title\"" || true)
[ "$count" = 1 ] || fail "X11 has $count windows \"$title\", not the one of the run with XWayland"
grep -q "$notice" "$work/xwayland.log" && fail "with XWayland the program still says it runs natively on Wayland"

# Natively: the notice once, and the program still running after it.
said_or_ended() { grep -q "$notice" "$work/$case.log" || ! kill -0 "$pid" 2>/dev/null; }
for case in no-display dead-display user-choice; do
    pid=${pid_of[$case]}
    wait_until said_or_ended || true
    step "$case"
    if [ "$(grep -c "$notice" "$work/$case.log")" != 1 ]; then
        fail "$case: the notice that it runs natively on Wayland is not on standard error once"
    elif ! kill -0 "$pid" 2>/dev/null; then
        fail "$case: the program ended after the notice"
    fi
done

if [ $status -eq 0 ]; then
    echo "on weston ($display): through X11 with XWayland, natively with the notice without it"
else
    show_logs
fi
exit $status
