#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and checks that exactly the expected files arrive, with their modes, that
# the installed programs find their libraries, and that the installed desktop entries name an installed program and
# an installed icon.
# Usage: install_files.sh CMAKE BUILD_DIR [MODE:PATH...]   (PATH relative to the prefix, MODE octal)
set -euo pipefail
cmake=$1
build=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort -t: -k2 >"$work/expected"
(cd "$prefix" 2>/dev/null && find . ! -type d -printf '%m:%P\n') | LC_ALL=C sort -t: -k2 >"$work/installed"
if ! diff -u --label expected --label installed "$work/expected" "$work/installed"; then
    echo "FAIL: the install into $prefix does not hold exactly the expected files (MODE:PATH)"
    exit 1
fi

status=0
while IFS=: read -r mode path; do
    [ "$mode" = 755 ] || continue
    if missing=$(ldd "$prefix/$path" 2>&1 | grep 'not found'); then
        echo "FAIL: $path does not find its libraries once installed:"
        echo "$missing"
        status=1
    fi
done <"$work/installed"

# Exec (of the entry and of each of its actions) and Icon of each desktop entry, the way a desktop shell resolves
# them against this prefix.
while IFS= read -r entry; do
    icon=$(sed -n 's/^Icon=//p' "$entry")
    while IFS= read -r program; do
        if ! find "$prefix" -path "*/bin/$program" -perm -u+x | grep -q .; then
            echo "FAIL: ${entry#"$prefix"/} runs '$program', which is not installed in a bin folder"
            status=1
        fi
    done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    if ! find "$prefix" -path "*/icons/hicolor/*/apps/$icon.*" | grep -q .; then
        echo "FAIL: ${entry#"$prefix"/} shows the icon '$icon', which is not installed in the hicolor theme"
        status=1
    fi
done < <(find "$prefix" -name '*.desktop')

[ $status -eq 0 ] && echo "installed as expected: $# files"
exit $status
