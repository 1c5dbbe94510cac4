#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that programs are built hardened, as Debian's build flags make them: position-independent, relocations
# read-only and bound at start (full RELRO), and functions with buffers on the stack guarded by the stack protector.
# Usage: hardening.sh PROGRAM...
set -euo pipefail
if ! command -v readelf >/dev/null; then
    echo "SKIP: readelf is not installed (Debian package binutils)"
    exit 77
fi
status=0
for program in "$@"; do
    name=${program##*/}
    dynamic=$(readelf -dW "$program")
    grep -q 'Flags:.*PIE' <<<"$dynamic" || { echo "FAIL: $name is not position-independent"; status=1; }
    grep -q 'BIND_NOW' <<<"$dynamic" || { echo "FAIL: $name does not bind at start (-z now)"; status=1; }
    segments=$(readelf -lW "$program")
    grep -q GNU_RELRO <<<"$segments" || { echo "FAIL: $name has no read-only relocations (-z relro)"; status=1; }
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" ||
        { echo "FAIL: $name has no function guarded by the stack protector"; status=1; }
done
[ $status -eq 0 ] && echo "hardened: $*"
exit $status
