#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the repository's .clang-tidy over the sources of the engine, of the script language and of
# vantora-replay, as the given build compiles them (its compile_commands.json), and fails on any finding. The window's
# sources are left out: each of them parses Qt's headers, which costs several times as long, and they hold no rule of
# the program. Given a cross-build for Windows, it checks the Windows window's sources instead, as that build compiles
# them for its target.
#   scripts/check-tidy.sh [BUILD_DIR]   default build/
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
extra=()
if grep -qs 'CMAKE_SYSTEM_NAME "Windows"' "$build"/CMakeFiles/*/CMakeSystem.cmake; then
    mapfile -t files < <(git ls-files 'win32/*.cpp')
    # clang is told the target, and where the cross compiler keeps its C++ library's headers, which clang does not
    # look for beside MinGW-w64's posix-threads flavour.
    compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -1)
    extra+=("--extra-arg=--target=$("$compiler" -dumpmachine)")
    while read -r folder; do
        extra+=("--extra-arg=-isystem$folder")
    done < <("$compiler" -E -x c++ -v - </dev/null 2>&1 | sed -n '/^#include <\.\.\.>/,/^End of search/p' | grep '/c++')
else
    mapfile -t files < <(git ls-files 'engine/*.cpp' 'script/*.cpp' 'tools/*.cpp')
fi
[ ${#files[@]} -eq 0 ] && exit 0
# The counts of warnings that clang-tidy prints for system headers are noise; the findings themselves stay.
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet "${extra[@]}" 2> >(grep -v ' warnings\? generated\.$' >&2)
