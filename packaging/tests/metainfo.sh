#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the software-centre metadata as appstreamcli does without the network (any error or warning fails), and
# checks what it cannot: that the file is named after the component's id, as software centres look it up, that it
# launches the installed desktop entry, and that its newest release is this version.
# Usage: metainfo.sh FILE.metainfo.xml DESKTOP_ENTRY VERSION
set -euo pipefail
file=$1
desktop_entry=$2
version=$3

for need in appstreamcli:appstream xmllint:libxml2-utils; do
    if ! command -v "${need%%:*}" >/dev/null; then
        echo "SKIP: ${need%%:*} is not installed (Debian package ${need#*:})"
        exit 77
    fi
done

status=0
if ! appstreamcli validate --no-net "$file"; then
    echo "FAIL: appstreamcli does not accept $file"
    status=1
fi
value() { xmllint --xpath "string($1)" "$file"; }
id=$(value /component/id)
[ "${file##*/}" = "$id.metainfo.xml" ] || { echo "FAIL: ${file##*/} is not named after its id $id"; status=1; }
launchable=$(value '/component/launchable[@type="desktop-id"]')
[ "$launchable" = "$desktop_entry" ] || { echo "FAIL: it launches '$launchable', not $desktop_entry"; status=1; }
newest=$(value '/component/releases/release[1]/@version')
[ "$newest" = "$version" ] || { echo "FAIL: its newest release is '$newest', not $version"; status=1; }
exit $status
