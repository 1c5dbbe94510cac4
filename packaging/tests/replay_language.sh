#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that vantora-replay speaks the user's language, in the build tree and once installed: German under a German
# locale, English under any other.
# Usage: replay_language.sh CMAKE BUILD_DIR PROGRAM
set -euo pipefail
cmake=$1
build=$2
program=$3

if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "SKIP: the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

status=0
for binary in "$program" "$work/prefix/bin/vantora-replay"; do
    for case in "de_DE.UTF-8:Aufruf: vantora-replay [OPTIONEN] [DATEI...]" \
        "C.UTF-8:Usage: vantora-replay [OPTIONS] [FILE...]"; do
        locale=${case%%:*}
        expected=${case#*:}
        first=$(env -u LANGUAGE LC_ALL="$locale" "$binary" --help | head -n 1)
        if [ "$first" != "$expected" ]; then
            echo "FAIL: $binary --help under $locale begins with '$first', not '$expected'"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "vantora-replay speaks German under de_DE.UTF-8 and English under C.UTF-8, also once installed"
exit $status
