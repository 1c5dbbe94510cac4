#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test.
#   ./test.sh              the normal build in build/, and clang-tidy over the engine and vantora-replay
#   ./test.sh --sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/
#   ./test.sh --windows    the engine, vantora-replay, the Windows window vantora.exe and their tests cross-built for
#                          64-bit Windows in build-windows/, clang-tidy over the Windows window, the tests run under Wine
#                          (with a Wine prefix of its own in build-windows/wine and a home of their own, which must
#                          stay empty, in build-windows/home) on a virtual X display of their own with openbox as window
#                          manager
#   ./test.sh --web        the page: the engine, the runner and the description in WebAssembly (Emscripten) with the
#                          page's files in build-web/, and its tests in headless Chromium; the Linux build's
#                          vantora-replay and Qt evening, which they compare with, are built in build/ first
set -euo pipefail
cd "$(dirname "$0")"

preset=default
case "${1:-}" in
"") ;;
--sanitize) preset=sanitize ;;
--windows) preset=windows ;;
--web) preset=web ;;
*)
    echo "usage: ./test.sh [--sanitize | --windows | --web]" >&2
    exit 2
    ;;
esac

if [ "$preset" = windows ] || [ "$preset" = web ]; then
    scripts/install-deps.sh "--$preset"
else
    scripts/install-deps.sh
fi
scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" = default ]; then
    scripts/check-tidy.sh build
elif [ "$preset" = windows ]; then
    scripts/check-tidy.sh build-windows
fi
if [ "$preset" = windows ]; then
    # Wine's server is started first and kept until the tests end: else the first test's Wine would start it, with
    # Wine's background services, which would hold ctest's output open after that test ends. Wine's menu builder stays
    # off: it would make Linux menu entries of the installer's Start-menu entries.
    export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
    # Nothing the tests run writes into the user's home: they get an empty one in the build folder, which must stay
    # empty (caches go beside it).
    home=$PWD/build-windows/home
    rm -rf "$home" && mkdir -p "$home"
    export HOME=$home XDG_CACHE_HOME=$PWD/build-windows/cache
    unset XDG_CONFIG_HOME XDG_DATA_HOME
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    mkdir -p "$WINEPREFIX"
    # The windows of the tests need an X display: a virtual one of their own, which Xvfb numbers and tells through a
    # descriptor, with openbox, without which Wine waits a second for every window it hides.
    display_pids=()
    mkdir -p -m 1777 /tmp/.X11-unix 2>/dev/null || true
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >build-windows/xvfb.log 2>&1 &
    display_pids+=($!)
    read -r -t 30 -u "$display_fd" display_number || { cat build-windows/xvfb.log && exit 1; }
    export DISPLAY=:$display_number
    mkdir -p build-windows/openbox
    HOME=$PWD/build-windows/openbox XDG_CONFIG_HOME=$PWD/build-windows/openbox/.config openbox \
        >build-windows/openbox.log 2>&1 &
    display_pids+=($!)
    # Already running from an earlier run of this prefix: that one serves.
    "$wineserver" -p 2>/dev/null || true
    trap '"$wineserver" -k 2>/dev/null || true; kill "${display_pids[@]}" 2>/dev/null || true' EXIT
    # The prefix is made once, before the first test, which would otherwise spend its time on that. Without Wine's
    # 32-bit half wineboot fails to start a 32-bit helper, which a 64-bit prefix does not need.
    "$wine" wineboot --init >build-windows/wineboot.log 2>&1 || [ -f "$WINEPREFIX/system.reg" ] ||
        { cat build-windows/wineboot.log && exit 1; }
    # The Linux tool, whose outputs the Windows tool's must equal byte for byte, and the evening in the Qt window,
    # whose journal the Windows window's must equal.
    [ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
    cmake --build build --target vantora-replay ui_same_evening
fi
if [ "$preset" = web ]; then
    # The browser tests' driver, as the lock file pins it, into the build folder.
    mkdir -p build-web/npm
    cp web/tests/package.json web/tests/package-lock.json build-web/npm/
    (cd build-web/npm && npm ci --no-audit --no-fund --loglevel=error)
    # What the page's journals are compared with: the Linux vantora-replay and the evening in the Qt window.
    [ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
    cmake --build build --target vantora-replay ui_same_evening
fi
export QT_QPA_PLATFORM=offscreen
retry=()
if [ "$preset" = windows ]; then
    # Now and then a test program under Wine ends at its start, within a hundredth of a second and without a word
    # (twice in some thousand runs of tests that pass alone); such a test runs once more. One that fails for a reason
    # of its own fails again.
    retry=(--repeat until-pass:2)
fi
ctest --preset "$preset" --output-on-failure "${retry[@]}"
if [ "$preset" = windows ] && [ -n "$(ls -A "$home")" ]; then
    echo "The Windows tests wrote into the home:"
    find "$home" -mindepth 1
    exit 1
fi
