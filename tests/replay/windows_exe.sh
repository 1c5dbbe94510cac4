#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows .exe as a user's Windows will take it: it needs no DLL beside it (it imports only from Windows'
# own libraries), it is loaded at a random address (ASLR, 64-bit) with data that is never executed (DEP), it is a
# console program (no window of its own opens), and it carries its manifest (UTF-8 code page, no elevation).
# Usage: windows_exe.sh OBJDUMP OBJCOPY EXE
set -euo pipefail
objdump=$1
objcopy=$2
exe=$3
headers=$("$objdump" -p "$exe")
failed=0
fail() {
    echo "$exe: $*"
    failed=1
}

# Windows' own libraries that a statically linked program may import from.
own="KERNEL32.dll ADVAPI32.dll msvcrt.dll USER32.dll SHELL32.dll WS2_32.dll bcrypt.dll ntdll.dll"
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers")
[ -n "$imports" ] || fail "imports nothing: this is not a program"
for dll in $imports; do
    grep -qiw -- "$dll" <<<"$own" || fail "imports from $dll, which Windows does not have"
done

for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -q "^[[:space:]]*$flag\$" <<<"$headers" || fail "lacks $flag"
done
grep -q '^Subsystem[[:space:]].*(Windows CUI)' <<<"$headers" || fail "is not a console program"

# The manifest lies in the resources as the text it is.
resources=$("$objcopy" -O binary --only-section=.rsrc "$exe" /dev/stdout | tr -d '\0' | tr '\r\n' '  ')
grep -q '<activeCodePage[^>]*>UTF-8</activeCodePage>' <<<"$resources" ||
    fail "has no manifest that makes UTF-8 its code page"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$resources" || fail "may ask for elevation"

[ $failed -eq 0 ] && echo "$exe: imports $(tr '\n' ' ' <<<"$imports")with ASLR and DEP, a console program with its manifest"
exit $failed
