#!/usr/bin/env bash
# A caller log beyond 4 GiB, on a 32-bit processor too: the sample board's log over and over,
# read, tallied and archived whole. The counts are the sample's times the copies, CALLBACK.LOG
# holds every byte of the log, and the log is gone. Skips where the disk has no room for the log
# and its archive side by side. This is a check of file offsets, not of speed.
# Usage, from the source directory: tests/large_log_test.sh SCRATCH_PARENT PROGRAM_COMMAND...
set -euo pipefail
parent=$1
command=("${@:2}")
sample=examples/board/work/CALLERS.LOG
# 55 blocks of 4,096 copies of the sample's 19,185 bytes: 4,321,996,800 bytes, 27 MB past 4 GiB.
blockCopies=4096  # a power of two: the block is doubled up to it
blocks=55
copies=$((blockCopies * blocks))
logBytes=$(($(stat -c %s "$sample") * copies))
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

mkdir -p "$parent"
needKb=$((logBytes * 2 / 1024 + 512 * 1024))
freeKb=$(df -Pk "$parent" | awk 'NR == 2 {print $4}')
if ((freeKb < needKb)); then
  echo "SKIP: $parent has $((freeKb / 1024)) MB free; the log and its archive need $((needKb / 1024)) MB"
  exit 77
fi
scratch=$(mktemp -d "$parent/tolvarek-large-log.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
board=$scratch/board
cp -R examples/board/. "$board/"

cp "$sample" "$scratch/block"
for ((copied = 1; copied < blockCopies; copied *= 2)); do
  cat "$scratch/block" "$scratch/block" >"$scratch/doubled"
  mv "$scratch/doubled" "$scratch/block"
done
largeLog() {
  for ((i = 0; i < blocks; ++i)); do cat "$scratch/block"; done
}
largeLog >"$board/work/CALLERS.LOG"
[ "$(stat -c %s "$board/work/CALLERS.LOG")" = "$logBytes" ] || fail "the log was not made whole"

status=0
(cd "$board" && "${command[@]}" </dev/null >"$scratch/console") || status=$?
[ "$status" = 0 ] || fail "the run ended with status $status: $(tail -c 300 "$scratch/console")"

# The sample's counts, as the sample board's own test has them.
declare -A counts=([Callers]=59 [Uploads]=21 [Downloads]=46 [Comments]=17 [Pages]=13
                   ["Bulletins Read"]=48 ["Messages Written"]=51 ["Messages Deleted"]=29
                   ["Doors Used"]=20 ["Sysop Logged On"]=3)
for label in "${!counts[@]}"; do
  line=$(printf '%-28s %d \r' "$label" $((counts[$label] * copies)))
  grep -qaF -- "$line" "$scratch/console" || fail "the console has no line '$line'"
done
grep -qaF "Number of Calls:          $((59 * copies)) "$'\r' "$board/bulletin/CALLINFO.BBS" ||
  fail "the plain bulletin does not count $((59 * copies)) calls"
grep -qaF "From 12-18-26 to " "$board/bulletin/CALLINFO.BBS" ||
  fail "the plain bulletin does not take the date of the last '>>>' line"
[ ! -e "$board/work/CALLERS.LOG" ] || fail "the caller log is still there"
cmp <(largeLog) "$board/work/CALLBACK.LOG" || fail "CALLBACK.LOG is not the log"
echo "a log of $logBytes bytes ($copies copies of the sample) was tallied and archived whole"
