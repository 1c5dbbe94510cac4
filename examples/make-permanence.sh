#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a permanence of COUNT coups (default 10000) to standard output, one coup per line with CRLF line ends, as
# casinos publish them. A fixed Park-Miller generator (SEED, default 20261215) makes the same file on every machine.
#   examples/make-permanence.sh 1000000 > /tmp/permanence-1m.txt
# tisch-1.txt is `3000 1`; tisch-2.txt is `3000 950006538`, 48271^1000000000 mod (2^31 - 1): the same generator a
# billion coups further on, so that the two tables are independent stretches of it.
set -euo pipefail
count=${1:-10000}
seed=${2:-20261215}
awk -v count="$count" -v seed="$seed" 'BEGIN {
    x = seed % 2147483647
    for (i = 0; i < count; i++) {
        x = (x * 48271) % 2147483647
        printf "%d\r\n", x % 37
    }
}'
