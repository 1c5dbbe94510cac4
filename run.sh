#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the window program and starts it.
#   ./run.sh --web [PORT]   builds the page and serves it on this machine (port 8080 unless given), printing the
#                           addresses to open, on this machine or on a phone in the same network
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = --web ]; then
    port=${2:-8080}
    scripts/install-deps.sh --web
    cmake --preset web >/dev/null
    cmake --build --preset web --target vantora-web
    for address in $(hostname -I 2>/dev/null); do
        case $address in
        *:*) ;;
        *) echo "auf einem Telefon im selben Netz: http://$address:$port/" ;;
        esac
    done
    # A page from another machine than this one runs its service worker, and so offline, only over HTTPS; served
    # here it runs fully on this machine and online on a phone.
    exec node web/serve.mjs build-web/web/site "$port"
fi

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target vantora
exec build/bin/vantora "$@"
