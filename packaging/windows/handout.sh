#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows hand-out and checks it: the zip holds the window, the tool, the tool's German catalog where it
# finds it, the licence and the README; the installer, run under Wine, installs silently into Program Files with a
# Start-menu entry for the window, the installed window starts (when there is an X display), the installed tool plays
# a table in German, and the silent uninstall leaves nothing behind.
# Usage: handout.sh CPACK BUILD_FOLDER PACKAGE_NAME REGISTRY_KEY WINEPREFIX WINE...
set -euo pipefail
cpack=$1
build=$2
name=$3
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$4"
prefix=$5
shift 5
wine=("$@")
for tool in unzip makensis; do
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
# An installation left by an earlier run that stopped halfway would be uninstalled first, from a folder now gone.
"${wine[@]}" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
"${wine[@]}" "$name.exe" /S
for file in bin/vantora.exe bin/vantora-replay.exe share/locale/de/LC_MESSAGES/vantora-replay.mo LICENSE.txt README.txt \
    Uninstall.exe; do
    [ -f "$folder/$file" ] || { echo "the installer put no $file into $folder" && exit 1; }
done
shortcut=$(find "$drive_c" -path '*Start Menu/Programs/Vantora*/Vantora.lnk' | head -1)
[ -n "$shortcut" ] || { echo "the installer made no Start-menu entry Vantora.lnk" && exit 1; }
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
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
! "${wine[@]}" reg query "$uninstall_key" >/dev/null 2>&1 || { echo "the uninstaller left $uninstall_key" && exit 1; }
echo "$name.zip and $name.exe: installed, played and uninstalled"
