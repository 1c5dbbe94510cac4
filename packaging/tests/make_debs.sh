#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages with cpack into an empty folder, for the tests that check them.
# Usage: make_debs.sh CPACK BUILD_DIR OUT_DIR
set -euo pipefail
cpack=$1
build=$2
out=$3

# cpack finds the packages' library dependencies with these.
for need in dpkg-shlibdeps:dpkg-dev file:file; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
rm -rf "$out/_CPack_Packages"
echo "made $(cd "$out" && echo *.deb)"
