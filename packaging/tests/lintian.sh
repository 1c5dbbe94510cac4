#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian with its default profile over the Debian packages that cpack made; any error or warning fails the
# test.
# Usage: lintian.sh DEB_DIR
set -euo pipefail

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed (Debian package lintian)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

debs=("$1"/*.deb)
result=0
lintian --fail-on error,warning "${debs[@]}" >"$work/lintian.log" 2>&1 || result=$?
# Lintian advises against running as root, which CI does; that is no finding.
grep -v 'running with root privileges is not recommended' "$work/lintian.log" || true
if [ $result -ne 0 ]; then
    echo "FAIL: lintian reports errors or warnings on ${debs[*]##*/}"
    exit 1
fi
echo "lintian reports no error and no warning on ${debs[*]##*/}"
