#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the repository's .clang-tidy over the sources of the engine, of the script language and of
# vantora-replay, as the given build compiles them (its compile_commands.json), and fails on any finding. The window's
# sources are left out: each of them parses Qt's headers, which costs several times as long, and they hold no rule of
# the program.
#   scripts/check-tidy.sh [BUILD_DIR]   default build/
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
mapfile -t files < <(git ls-files 'engine/*.cpp' 'script/*.cpp' 'tools/*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
# The counts of warnings that clang-tidy prints for system headers are noise; the findings themselves stay.
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2> >(grep -v ' warnings\? generated\.$' >&2)
