#!/usr/bin/env bash
# Makes the Debian package with cpack in a scratch folder and checks it against an install of the same build: the
# same files with the same modes and, both stripped, the same bytes, everything owned by root; and a control record
# with name, version, architecture, section, maintainer, description and the run-time dependencies, among them the
# libraries that dpkg-shlibdeps found.
# Usage: deb.sh CMAKE CPACK BUILD_DIR PACKAGE_PREFIX VERSION gui|nogui
set -euo pipefail
cmake=$1
cpack=$2
build=$3
package_prefix=$4
version=$5
kind=$6

for need in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    status=1
}
status=0

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    cat "$work/cpack.log"
    echo "FAIL: cpack made ${#debs[@]} packages, not one: ${debs[*]##*/}"
    exit 1
fi
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "${deb##*/}" = "vantora_${version}_${arch}.deb" ] || fail "the package is called ${deb##*/}"

# Contents: dpkg-deb -c against an install of the same build under the package's prefix.
"$cmake" --install "$build" --prefix "$work/installed$package_prefix" --strip >"$work/install.log"
(cd "$work/installed" && find . ! -type d -printf '%M %P\n') | LC_ALL=C sort -k2 >"$work/installed.list"
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' "$work/contents" | LC_ALL=C sort -k2 >"$work/package.list"
if ! diff -u --label "cmake --install" --label "dpkg-deb -c" "$work/installed.list" "$work/package.list"; then
    fail "the package does not hold the files of the install, with the same modes"
fi
awk '$2 != "root/root"' "$work/contents" | grep . && fail "the package has files not owned by root/root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$work/contents" | grep . && fail "the package has folders not of mode 755"
dpkg-deb -x "$deb" "$work/unpacked"
diff -r "$work/installed" "$work/unpacked" || fail "the package's files differ in content from the stripped install"

# The control record.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), not $arch"
[ "$(field Section)" = games ] || fail "Section: $(field Section), not games"
field Maintainer | grep -Eqx '[^<>]+ <[^<>@ ]+@[^<> ]+>' || fail "Maintainer: '$(field Maintainer)' is not 'name <address>'"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long description: $(field Description)"

depends=$(field Depends)
echo "Depends: $depends"
list=${depends//|/,}
mapfile -t names < <(sed 's/,/\n/g; s/([^)]*)//g' <<<"$list" | sed 's/^ *//; s/ *$//; /^$/d')
required=(libc6 libstdc++6)
[ "$kind" = gui ] && required+=(libqt6widgets6 qt6-qpa-plugins)
for name in "${required[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qx -- "$name" || fail "Depends does not name $name"
done
for name in "${names[@]}"; do
    case $name in
    *-dev | *gtest* | *gmock* | *benchmark*) fail "Depends names $name, which only building needs" ;;
    esac
    dpkg-query -W -- "$name" >/dev/null 2>&1 || fail "Depends names $name, which this system does not know"
done

[ $status -eq 0 ] && echo "${deb##*/}: $(grep -c . "$work/package.list") files, as installed"
exit $status
