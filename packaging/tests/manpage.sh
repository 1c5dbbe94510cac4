#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the manual page the way man does and fails on any warning of the formatter, checks that it has the given
# sections, and that it documents exactly the long options that the program's --help names (unless PROGRAM is -, for
# a program without --help).
# Usage: manpage.sh PAGE.1 PROGRAM|- SECTION...
set -euo pipefail
page=$1
program=$2
shift 2
sections=("$@")

if ! command -v groff >/dev/null && ! command -v man >/dev/null; then
    echo "SKIP: neither groff nor man is installed (Debian packages groff-base and man-db)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# groff with every warning on; a narrow and a wide terminal, since breaking lines is where warnings come from.
if command -v groff >/dev/null; then
    for width in 60 80 120; do
        if ! groff -man -Tutf8 -ww -z -rLL=${width}n -rLT=${width}n "$page" 2>"$work/groff.err" \
            || [ -s "$work/groff.err" ]; then
            cat "$work/groff.err"
            echo "FAIL: groff -man -ww warns about $page at $width columns"
            status=1
        fi
    done
fi
if command -v man >/dev/null; then
    if ! MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err" \
        || [ -s "$work/man.err" ]; then
        cat "$work/man.err"
        echo "FAIL: man -l does not render $page without warnings"
        status=1
    fi
    for section in "${sections[@]}"; do
        grep -qx "$section" "$work/page.txt" || { echo "FAIL: the rendered page has no section $section"; status=1; }
    done
else
    groff -man -Tutf8 -P-cbou "$page" >"$work/page.txt" 2>/dev/null
fi

if [ "$program" = - ]; then
    [ $status -eq 0 ] && echo "$page renders without warnings and has the sections ${sections[*]}"
    exit $status
fi

# The long options, as named in --help and in the page.
if ! "$program" --help >"$work/help.txt" 2>&1; then
    cat "$work/help.txt"
    echo "FAIL: $program --help does not succeed"
    exit 1
fi
# "--option" is the page's placeholder in the form of the option error message.
options() { grep -o -- '--[a-z][a-z-]*[a-z]' "$1" | grep -vx -- --option | LC_ALL=C sort -u; }
options "$work/help.txt" >"$work/help.options"
options "$work/page.txt" >"$work/page.options"
if ! diff -u --label "$program --help" --label "$page" "$work/help.options" "$work/page.options"; then
    echo "FAIL: the page and --help do not name the same long options"
    status=1
fi

[ $status -eq 0 ] && echo "$page renders without warnings and documents the $(wc -l <"$work/page.options") options of --help"
exit $status
