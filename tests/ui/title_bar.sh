#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the window program on a virtual X server under openbox with its default settings and checks what the window
# manager offers in the main window's title bar: a close box, and neither a minimise nor a maximise box. Exits with
# 77, which ctest reports as skipped, when a tool it needs is missing.
# Usage: title_bar.sh PROGRAM
set -euo pipefail
program=$1
title="vantora Crest Version"
limit=40 # seconds that each wait may take; a sanitized build starts slowly on a busy machine

for need in Xvfb:xvfb openbox:openbox xprop:x11-utils xwininfo:x11-utils; do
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

env -u QT_QPA_PLATFORM "$program" >"$work/vantora.log" 2>&1 &
pids+=($!)
window_id() { xwininfo -name "$title" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p'; }
actions() { xprop -id "$(window_id)" _NET_WM_ALLOWED_ACTIONS 2>/dev/null; }
# openbox writes the allowed actions once it manages the window.
wait_for sh -c "$(declare -f window_id actions); title='$title'; actions | grep -q _NET_WM_ACTION_CLOSE" || {
    echo "FAIL: the main window \"$title\" did not appear under openbox within $limit s"
    cat "$work/vantora.log"
    exit 1
}
allowed=$(actions)
status=0
for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    if grep -q "_NET_WM_ACTION_$action" <<<"$allowed"; then
        echo "FAIL: openbox offers $action for the main window: $allowed"
        status=1
    fi
done
[ $status -eq 0 ] && echo "under openbox: a close box, no minimise or maximise box"
exit $status
