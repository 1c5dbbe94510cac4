# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run servers in the background (a display, a window manager, the program): a private
# folder in $work, the processes started in the background listed in $pids, every one of them ended and waited for
# and the folder removed when the script exits, and wait_for.
work=$(mktemp -d)
pids=()
end_background() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap end_background EXIT

# Polls a command every tenth of a second until it succeeds; fails once $limit seconds (40 unless set) have passed.
wait_for() {
    local deadline=$((SECONDS + ${limit:-40}))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
