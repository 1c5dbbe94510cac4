#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every text vantora-replay translates has a translation in each catalog of po/: extracts the texts from
# the sources, as the catalog's header says, and compares; and that each catalog compiles without a complaint.
# Usage: catalog_complete.sh SOURCE_DIR
set -euo pipefail
src=$1

for tool in xgettext msgcmp msgfmt; do
    if ! command -v $tool >/dev/null; then
        echo "SKIP: $tool is not installed (Debian package gettext)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trn:1,2 --keyword=N_ --no-location \
    -o "$work/texts.pot" "$src"/*.cpp
status=0
for po in "$src"/po/*.po; do
    if ! msgcmp "$po" "$work/texts.pot"; then
        echo "FAIL: ${po##*/} has no translation for the texts above"
        status=1
    fi
    if ! msgfmt --check -o /dev/null "$po"; then
        echo "FAIL: ${po##*/} does not compile cleanly"
        status=1
    fi
done
[ $status -eq 0 ] && echo "every text has its translation in: $(cd "$src/po" && echo *.po)"
exit $status
