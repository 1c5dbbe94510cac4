#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks with ldd that a program loads no Qt library, directly or through another library.
# Usage: without_qt.sh PROGRAM
set -euo pipefail
libraries=$(ldd "$1")
echo "$libraries"
if grep -i 'libqt' <<<"$libraries"; then
    echo "FAIL: ${1##*/} loads Qt"
    exit 1
fi
echo "${1##*/} loads no Qt library"
