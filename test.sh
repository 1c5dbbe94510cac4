#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test.
#   ./test.sh              the normal build in build/, and clang-tidy over the engine and vantora-replay
#   ./test.sh --sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"

preset=default
case "${1:-}" in
"") ;;
--sanitize) preset=sanitize ;;
*)
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh
scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" = default ]; then
    scripts/check-tidy.sh build
fi
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" --output-on-failure
