#!/usr/bin/env bash
# The settings example of README.md, pasted into tolvarek.def with DOS line ends, runs the sample
# board to the end; the manual page shows the same five lines.
# Usage, from the source directory: tests/readme_settings_test.sh PROGRAM [EMULATOR...]
# A cross build gives the emulator's command that runs the program.
set -euo pipefail
program=$(realpath "$1")
emulator=("${@:2}")
source tests/support/documented_blocks.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

example=$(readme_block README.md "tolvarek.def as it stands" 1)
[ "$(printf '%s\n' "$example" | wc -l)" = 5 ] ||
  fail "the README's settings example is not five lines:"$'\n'"$example"
[ "$(manual_block doc/tolvarek.1.in "tolvarek.def example")" = "$example" ] ||
  fail "the manual page's settings example differs from the README's"

board=$scratch/board
mkdir "$board"
cp -R examples/board/. "$board/"
printf '%s\n' "$example" | sed 's/$/\r/' >"$board/tolvarek.def"
status=0
(cd "$board" && "${emulator[@]}" "$program" </dev/null >"$scratch/console" 2>"$scratch/errors") || status=$?
[ "$status" = 0 ] || fail "the README's settings ended the run with status $status: $(cat "$scratch/errors")"
[ ! -s "$scratch/errors" ] || fail "the run wrote to standard error: $(cat "$scratch/errors")"
grep -qaF 'Caller Information for Harbour Lights, Portsmouth Node 01' \
  "$board/bulletin/CALLINFO.BBS" || fail "the plain bulletin does not name the board"
[ ! -e "$board/work/CALLERS.LOG" ] || fail "the caller log was not moved"
echo "the README's settings example runs the sample board to the end"
