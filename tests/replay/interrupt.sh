#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ctrl-C as a terminal sends it: SIGINT to a run that writes jsonl of a long random table. The run ends with status
# 130 and "interrupted at FILE:N" on standard error, and its report ends on the whole record of line N. And the same
# wherever a run reads: an endless line, a FIFO that no one opens for writing, standard input that waits.
# Usage: interrupt.sh TOOL
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" --random 1000000000 --seed 1 --format jsonl >"$work/out" 2>"$work/err" &
pid=$!
# Until it has written something, so that the signal comes while it plays.
for _ in $(seq 100); do
    [ -s "$work/out" ] && break
    sleep 0.1
done
sleep 0.3
kill -INT $pid
status=0
wait $pid || status=$?
fail() {
    echo "FAIL: $1"
    head -c 500 "$work/err"
    exit 1
}
[ $status -eq 130 ] || fail "status $status, not 130"
line=$(sed -n 's/^vantora-replay: interrupted at random-1:\([0-9]*\)$/\1/p' "$work/err")
[ -n "$line" ] || fail "no 'interrupted at random-1:N' on standard error"
[ "$(tail -c 1 "$work/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the report does not end with a line end"
last=$(tail -n 1 "$work/out")
case "$last" in
'{"file":"random-1","line":'"$line"',"input":'*'}}') ;;
*) fail "the last record is not the whole record of line $line: ${last:0:100}" ;;
esac
[ "$(wc -l <"$work/out")" -eq "$line" ] || fail "$(wc -l <"$work/out") records for $line lines"
echo "interrupted at line $line with a whole record"

# SIGINT a second after the run starts; its status and the last line of its messages.
interrupted() {
    "$@" <&0 >/dev/null 2>"$work/err" &
    local pid=$! status=0
    sleep 1
    kill -INT $pid
    wait $pid || status=$?
    echo "$status $(tail -n 1 "$work/err")"
}
mkfifo "$work/fifo"
for case in "/dev/zero|130 vantora-replay: interrupted at /dev/zero:1" \
    "$work/fifo|130 vantora-replay: interrupted"; do
    got=$(interrupted "$tool" "${case%%|*}")
    [ "$got" = "${case#*|}" ] || fail "reading ${case%%|*}: '$got', not '${case#*|}'"
done
# Standard input that has a line and then waits for more.
mkfifo "$work/input"
(
    echo 17
    exec sleep 30
) >"$work/input" &
writer=$!
got=$(interrupted "$tool" --format jsonl <"$work/input")
kill $writer 2>/dev/null || true
[ "$got" = "130 vantora-replay: interrupted at -:1" ] || fail "waiting on standard input: '$got'"
echo "interrupted while reading an endless line, a FIFO without a writer and standard input"
