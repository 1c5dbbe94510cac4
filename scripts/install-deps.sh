#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing need, when they are missing.
# Usage: scripts/install-deps.sh [extra packages...]
# Quiet when everything is present. As root it uses apt-get, otherwise sudo when there is one; without either it
# prints the command to run and fails.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins
    fonts-liberation2 qt6-translations-l10n libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format clang-tidy
    dpkg-dev file desktop-file-utils man-db groff-base libxml2-utils
    weston xwayland qt6-wayland x11-utils xvfb openbox
    lintian appstream
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
