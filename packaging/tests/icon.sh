#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the icon is well-formed XML with an <svg> root that declares the SVG namespace and a square view box.
# Usage: icon.sh FILE.svg
set -euo pipefail
if ! command -v xmllint >/dev/null; then
    echo "SKIP: xmllint is not installed (Debian package libxml2-utils)"
    exit 77
fi
xmllint --noout "$1"
root=$(xmllint --xpath 'concat(local-name(/*), " ", namespace-uri(/*))' "$1")
if [ "$root" != "svg http://www.w3.org/2000/svg" ]; then
    echo "FAIL: the root element of $1 is '$root', not an SVG <svg>"
    exit 1
fi
read -r _ _ width height < <(xmllint --xpath 'string(/*/@viewBox)' "$1")
if [ -z "${width:-}" ] || [ "$width" != "$height" ]; then
    echo "FAIL: $1 needs a square viewBox for the scalable icon folder, it has '$(xmllint --xpath 'string(/*/@viewBox)' "$1")'"
    exit 1
fi
echo "$1 is a well-formed SVG with a square view box"
