#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows hand-out and checks it: the zip holds the window, the tool, the tool's German catalog where it
# finds it, the licence and the README; the installer, run under Wine, installs silently into Program Files with
# Start-menu entries for the window and for its last session resumed, the installed window starts (when there is an X
# display), the installed tool plays a table in German, and the silent uninstall leaves nothing behind: no file in the
# prefix's drive and no key or value in the registry that was not there before the install.
# Usage: handout.sh CPACK BUILD_FOLDER PACKAGE_NAME REGISTRY_KEY VENDOR WINEPREFIX WINE...
set -euo pipefail
cpack=$1
build=$2
name=$3
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$4"
vendor_key="HKLM\\Software\\$5"
prefix=$6
shift 6
wine=("$@")
for tool in unzip makensis strings xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/install-deps.sh --windows)" && exit 77; }
done
cd "$build"
"$cpack" -G "ZIP;NSIS" >cpack.log 2>&1 || { cat cpack.log && exit 1; }

expected="LICENSE.txt
README.txt
bin/vantora-replay.exe
bin/vantora.exe
share/locale/de/LC_MESSAGES/vantora-replay.mo"
listed=$(unzip -Z1 "$name.zip" | grep -v '/$' | sort)
if [ "$listed" != "$expected" ]; then
    echo "the zip holds:"
    echo "$listed"
    exit 1
fi

# Under Wine, C: is the prefix's drive_c; the installer is a 64-bit program, so its Program Files is the 64-bit one.
drive_c=$prefix/drive_c
folder="$drive_c/Program Files/Vantora"
rm -rf "$folder"
# An installation left by an earlier run that stopped halfway would be uninstalled first, from a folder now gone; and
# the installers before this one left the vendor's key.
"${wine[@]}" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
"${wine[@]}" reg delete "$vendor_key" /f >/dev/null 2>&1 || true

# Every value of the registry as a line "KEY<tab>VALUE", and every key alone, but for what Wine keeps there for a
# display of its own; every path in the prefix's drive.
registry() {
    for root in 'HKLM\Software' 'HKCU\Software' 'HKLM\System\CurrentControlSet\Control\Session Manager'; do
        "${wine[@]}" reg query "$root" /s 2>/dev/null
    done | tr -d '\r' | awk '/^HKEY_/ { key = $0; print key; next } NF { print key "\t" $0 }' |
        grep -v '^HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters' | LC_ALL=C sort
}
drive() { (cd "$drive_c" && find . | LC_ALL=C sort); }
registry >registry-before.txt
drive >drive-before.txt

"${wine[@]}" "$name.exe" /S
for file in bin/vantora.exe bin/vantora-replay.exe share/locale/de/LC_MESSAGES/vantora-replay.mo LICENSE.txt README.txt \
    Uninstall.exe; do
    [ -f "$folder/$file" ] || { echo "the installer put no $file into $folder" && exit 1; }
done
shortcut=$(find "$drive_c" -path '*Start Menu/Programs/Vantora*/Vantora.lnk' | head -1)
[ -n "$shortcut" ] || { echo "the installer made no Start-menu entry Vantora.lnk" && exit 1; }
resume=$(dirname "$shortcut")/"Letzte Sitzung fortsetzen.lnk"
[ -f "$resume" ] || { echo "the installer made no Start-menu entry \"Letzte Sitzung fortsetzen\" beside Vantora.lnk" && exit 1; }
# A shell link holds its target's path and its arguments as strings, of 8 or of 16 bits.
link_strings=$({ strings -a "$resume" && strings -a -e l "$resume"; } | tr -d '\r')
grep -qi 'Program Files\\Vantora\\bin\\vantora\.exe$' <<<"$link_strings" && grep -q -- '--resume$' <<<"$link_strings" || {
    echo "\"Letzte Sitzung fortsetzen\" is no link to vantora.exe --resume; its strings:" && echo "$link_strings" && exit 1
}
if [ -n "${DISPLAY:-}" ]; then
    "${wine[@]}" "C:\\Program Files\\Vantora\\bin\\vantora.exe" --no-journal >/dev/null 2>&1 &
    window=$!
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^vantora Crest Version$' >/dev/null 2>&1 && break
        sleep 0.2
    done
    xdotool search --onlyvisible --name '^vantora Crest Version$' >/dev/null 2>&1 ||
        { kill "$window" 2>/dev/null; echo "the installed window did not appear" && exit 1; }
    kill "$window" 2>/dev/null || true
    wait "$window" 2>/dev/null || true
    for _ in $(seq 50); do
        xdotool search --name '^vantora Crest Version$' >/dev/null 2>&1 || break
        sleep 0.2
    done
fi
report=$(printf '1\n2\n3\n' | LANGUAGE=de "${wine[@]}" "C:\\Program Files\\Vantora\\bin\\vantora-replay.exe" -)
grep -q '^Coups eingegeben *3$' <<<"$report" || { echo "the installed tool wrote:" && echo "$report" && exit 1; }
"${wine[@]}" reg query "$uninstall_key" >/dev/null 2>&1 || { echo "Windows does not list the program: no $uninstall_key" && exit 1; }

# The uninstaller copies itself away and runs from there: wait until it has removed the folder.
"${wine[@]}" "C:\\Program Files\\Vantora\\Uninstall.exe" /S
for _ in $(seq 60); do
    [ -e "$folder" ] || break
    sleep 1
done
if [ -e "$folder" ]; then
    echo "the uninstaller left:"
    find "$folder"
    exit 1
fi
[ ! -e "$shortcut" ] || { echo "the uninstaller left $shortcut" && exit 1; }
# The uninstaller runs on in its copy of itself in %TEMP% (a folder ~nsuN.tmp) after the installed folder has gone:
# wait until that has ended, in this prefix. The copy goes at the next start of Windows.
uninstaller_runs() {
    local cmdline
    for cmdline in /proc/[0-9]*/cmdline; do
        grep -qa '~nsu' "$cmdline" 2>/dev/null || continue
        tr '\0' '\n' 2>/dev/null <"${cmdline%cmdline}environ" | grep -qxF "WINEPREFIX=$prefix" && return 0
    done
    return 1
}
for _ in $(seq 60); do
    uninstaller_runs || break
    sleep 1
done
"${wine[@]}" wineboot --restart >/dev/null 2>&1
! "${wine[@]}" reg query "$uninstall_key" >/dev/null 2>&1 || { echo "the uninstaller left $uninstall_key" && exit 1; }
left=$(registry | LC_ALL=C comm -13 registry-before.txt -)
[ -z "$left" ] || { echo "the uninstaller left in the registry:" && echo "$left" && exit 1; }
left=$(drive | LC_ALL=C comm -13 drive-before.txt -)
[ -z "$left" ] || { echo "the uninstaller left in $drive_c:" && echo "$left" && exit 1; }
echo "$name.zip and $name.exe: installed, played and uninstalled"
