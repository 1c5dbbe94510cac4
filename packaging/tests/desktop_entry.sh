#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates a desktop entry; any error, warning or hint of desktop-file-validate fails the test.
# Usage: desktop_entry.sh FILE.desktop
set -euo pipefail
if ! command -v desktop-file-validate >/dev/null; then
    echo "SKIP: desktop-file-validate is not installed (Debian package desktop-file-utils)"
    exit 77
fi
if ! output=$(desktop-file-validate "$1" 2>&1) || [ -n "$output" ]; then
    echo "$output"
    echo "FAIL: desktop-file-validate does not accept $1 as it is"
    exit 1
fi
echo "desktop-file-validate accepts $1"
