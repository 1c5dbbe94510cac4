#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: starts the program on a virtual X server with a small window manager, plays a short
# session through the keyboard with xdotool, opens the "Hub" beside the main window and photographs both.
#   scripts/screenshot.sh              builds build/bin/vantora and uses it
#   scripts/screenshot.sh PROGRAM      uses an already built program
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh xvfb xdotool imagemagick openbox x11-utils
if [ $# -ge 1 ]; then
    program=$(realpath "$1")
else
    cmake --preset default >/dev/null
    cmake --build --preset default --target vantora
    program=$PWD/build/bin/vantora
fi
output=$PWD/docs/screenshot.png
mkdir -p "$(dirname "$output")"

. scripts/background.sh

# A display of our own. Other programs may run X servers that share the socket namespace without sharing /tmp, so a
# number counts as free only when no lock file, no socket and no server answers for it.
display_free() {
    [ ! -e "/tmp/.X$1-lock" ] && ! grep -q "/tmp/.X11-unix/X$1\$" /proc/net/unix &&
        ! xprop -display ":$1" -root >/dev/null 2>&1
}
number=$((200 + $$ % 500))
while ! display_free "$number"; do
    number=$((number + 1))
done
Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
export DISPLAY=:$number
for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done
# Ours only if it is still running and has no window manager yet.
if ! kill -0 "$xvfb" 2>/dev/null || xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
    echo "screenshot: could not start a display of our own" >&2
    exit 1
fi
# The window manager with its default settings, in a home of its own.
HOME=$work XDG_CONFIG_HOME=$work/.config openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# The program speaks German; the date follows the locale.
LANG=de_DE.UTF-8 LC_CTYPE=C.UTF-8 LC_ALL= "$program" --no-journal >"$work/vantora.log" 2>&1 &
pids+=($!)

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true; }
wait_for() {
    for _ in $(seq 300); do
        [ -n "$(visible "$1")" ] && return 0
        sleep 0.1
    done
    echo "screenshot: no window \"$1\"" >&2
    cat "$work/vantora.log" >&2
    exit 1
}
wait_until_gone() {
    for _ in $(seq 300); do
        [ -z "$(visible "$1")" ] && return 0
        sleep 0.1
    done
    echo "screenshot: \"$1\" stays open" >&2
    exit 1
}
# Confirms "Fiktiver Verlust" as it stands with a click on "OK" (at 56, 118, 75 x 25 in the dialog).
confirm_threshold() {
    wait_for "Fiktiver Verlust"
    sleep 0.3
    xdotool mousemove --window "$(visible "Fiktiver Verlust")" 93 130 click 1
    wait_until_gone "Fiktiver Verlust"
    sleep 0.3
}

main_window=""
for _ in $(seq 300); do
    main_window=$(visible "vantora Crest Version")
    [ -n "$main_window" ] && break
    sleep 0.1
done
[ -n "$main_window" ] || {
    echo "screenshot: the main window did not appear" >&2
    exit 1
}

# The session start asks for the play-start threshold first.
confirm_threshold

# Fifteen coups fill the permanence column; the seven-number game lights the newest different ones.
for coup in 17 4 32 0 21 9 26 3 35 12 28 7 19 26 5; do
    xdotool type --delay 40 "$coup"
    xdotool key Return
    sleep 0.25
    # A win asks for the threshold again.
    if [ -n "$(visible "Fiktiver Verlust")" ]; then
        confirm_threshold
    fi
done

# Open the Hub beside the main window: Tab three times from the input reaches "Hub ein".
xdotool key Tab Tab Tab space
wait_for "Hub"
sleep 0.5

# The picture spans the frames of both windows: each client area grown by the frame the window manager reports.
frame() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
    xwininfo -id "$1" | awk -v e="$extents" 'BEGIN {split(e, f, " ")}
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width/ {w=$2} /^ *Height/ {h=$2}
        END {print x - f[1], y - f[3], x + w + f[2], y + h + f[4]}'
}
read -r ax ay ax2 ay2 < <(frame "$main_window")
read -r bx by bx2 by2 < <(frame "$(visible "Hub")")
read -r x y x2 y2 < <(printf '%s\n' "$ax $ay $ax2 $ay2" "$bx $by $bx2 $by2" |
    awk 'NR==1 {x=$1; y=$2; x2=$3; y2=$4} {if ($1<x) x=$1; if ($2<y) y=$2; if ($3>x2) x2=$3; if ($4>y2) y2=$4}
         END {print x, y, x2, y2}')
margin=8
x=$((x > margin ? x - margin : 0))
y=$((y > margin ? y - margin : 0))
import -window root -crop "$((x2 - x + margin))x$((y2 - y + margin))+$x+$y" +repage "$output"
echo "Saved $output"
