#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing need, when they are missing, and the German locale that
# the tests of vantora-replay's translation run under.
# Usage: scripts/install-deps.sh [--windows | --web] [extra packages...]
#   --windows   also what the Windows build needs: MinGW-w64, Wine to run its tests, GoogleTest's sources, NSIS, and
#               ImageMagick to photograph the window
#   --web       also what the page needs: Emscripten, Node.js and npm (whose playwright-core the page's tests take from
#               the npm registry, by web/tests/package-lock.json), Chromium and its driver to run them in, and
#               rsvg-convert for the page's icons
# Quiet when everything is present. As root it uses apt-get, otherwise sudo when there is one; without either it
# prints the command to run and fails.
set -euo pipefail

extra=()
if [ "${1:-}" = --windows ]; then
    shift
    extra=(g++-mingw-w64-x86-64-posix wine64 googletest nsis zip unzip imagemagick)
elif [ "${1:-}" = --web ]; then
    shift
    extra=(emscripten nodejs chromium chromium-driver librsvg2-bin)
    # A Node.js from elsewhere brings its own npm, which Debian's package would clash with.
    command -v npm >/dev/null 2>&1 || extra+=(npm)
fi
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins
    fonts-liberation2 fonts-dejavu-core qt6-translations-l10n libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format clang-tidy
    dpkg-dev file desktop-file-utils man-db groff-base libxml2-utils
    weston xwayland qt6-wayland x11-utils xvfb openbox xdotool
    lintian appstream
    gettext locales
    "${extra[@]}"
    "$@"
)
german_locale=de_DE.UTF-8
has_german_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && has_german_locale && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    [ ${#missing[@]} -gt 0 ] && echo "Missing packages: ${missing[*]}" >&2 &&
        echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
    has_german_locale || echo "Missing locale: make it with: sudo localedef -i de_DE -c -f UTF-8 $german_locale" >&2
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! has_german_locale; then
    echo "Generating the locale $german_locale"
    "${sudo[@]}" localedef -i de_DE -c -f UTF-8 "$german_locale"
fi
