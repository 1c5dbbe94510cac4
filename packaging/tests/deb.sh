#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that cpack made exactly one Debian package for each expected component, and each against an install of its
# component from the same build: the same files with the same modes and, both stripped, the
# same bytes, everything owned by root; a control record with name, version, architecture, section, maintainer,
# description and the run-time dependencies, among them the libraries that dpkg-shlibdeps found; and a changelog
# whose newest entry is this version. The window program's package depends on what it loads at run time; the
# command-line tool's names nothing of Qt.
# Usage: deb.sh CMAKE BUILD_DIR DEB_DIR PACKAGE_PREFIX VERSION PACKAGE:COMPONENT...   (DEB_DIR: what cpack made)
set -euo pipefail
cmake=$1
build=$2
debs=$3
package_prefix=$4
version=$5
shift 5
expected=("$@")

if ! command -v dpkg-deb >/dev/null; then
    echo "SKIP: dpkg-deb is not installed (Debian package dpkg)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    status=1
}
status=0

arch=$(dpkg --print-architecture)
made=$(cd "$debs" && find . -maxdepth 1 -name '*.deb' -printf '%P\n' | LC_ALL=C sort)
wanted=$(for entry in "${expected[@]}"; do echo "${entry%%:*}_${version}_${arch}.deb"; done | LC_ALL=C sort)
if [ "$made" != "$wanted" ]; then
    echo "FAIL: cpack made these packages:"
    echo "$made"
    echo "and not these:"
    echo "$wanted"
    exit 1
fi

for entry in "${expected[@]}"; do
    package=${entry%%:*}
    component=${entry#*:}
    deb=$debs/${package}_${version}_${arch}.deb
    installed=$work/installed-$package
    unpacked=$work/unpacked-$package
    echo "== $package"

    # Contents: dpkg-deb -c against an install of the component under the package's prefix.
    "$cmake" --install "$build" --component "$component" --prefix "$installed$package_prefix" --strip \
        >"$work/install.log"
    (cd "$installed" && find . ! -type d -printf '%M %P\n') | LC_ALL=C sort -k2 >"$work/installed.list"
    dpkg-deb -c "$deb" >"$work/contents"
    awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' "$work/contents" | LC_ALL=C sort -k2 >"$work/package.list"
    if ! diff -u --label "cmake --install --component $component" --label "dpkg-deb -c" "$work/installed.list" \
        "$work/package.list"; then
        fail "$package does not hold the files of the install of $component, with the same modes"
    fi
    awk '$2 != "root/root"' "$work/contents" | grep . && fail "$package has files not owned by root/root"
    awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$work/contents" | grep . && fail "$package has folders not of mode 755"
    dpkg-deb -x "$deb" "$unpacked"
    diff -r "$installed" "$unpacked" || fail "the files of $package differ in content from the stripped install"

    # The control record.
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = "$package" ] || fail "Package: $(field Package), not $package"
    [ "$(field Version)" = "$version" ] || fail "$package: Version: $(field Version), not $version"
    [ "$(field Architecture)" = "$arch" ] || fail "$package: Architecture: $(field Architecture), not $arch"
    [ -n "$(field Section)" ] || fail "$package has no Section"
    field Maintainer | grep -Eqx '[^<>]+ <[^<>@ ]+@[^<> ]+>' ||
        fail "$package: Maintainer: '$(field Maintainer)' is not 'name <address>'"
    [ "$(field Description | wc -l)" -ge 2 ] || fail "$package has no long description: $(field Description)"

    depends=$(field Depends)
    echo "Depends: $depends"
    list=${depends//|/,}
    mapfile -t names < <(sed 's/,/\n/g; s/([^)]*)//g' <<<"$list" | sed 's/^ *//; s/ *$//; /^$/d')
    required=(libc6 libstdc++6)
    case $package in
    vantora) required+=(libqt6widgets6 qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n) ;;
    vantora-replay)
        printf '%s\n' "${names[@]}" | grep -i qt && fail "$package depends on Qt, which the tool does not need"
        ;;
    esac
    for name in "${required[@]}"; do
        printf '%s\n' "${names[@]}" | grep -qx -- "$name" || fail "$package: Depends does not name $name"
    done
    for name in "${names[@]}"; do
        case $name in
        *-dev | *gtest* | *gmock* | *benchmark*) fail "$package: Depends names $name, which only building needs" ;;
        esac
        dpkg-query -W -- "$name" >/dev/null 2>&1 || fail "$package: Depends names $name, which this system does not know"
    done

    changelog=$unpacked$package_prefix/share/doc/$package/changelog.gz
    if [ ! -f "$changelog" ]; then
        fail "$package has no changelog.gz"
    else
        newest=$(gzip -dc "$changelog" | sed -n 1p)
        [[ $newest == "vantora ($version) "* ]] ||
            fail "$package: the newest entry of the changelog is not of version $version: $newest"
    fi

    echo "${deb##*/}: $(grep -c . "$work/package.list") files, as installed"
done

exit $status
