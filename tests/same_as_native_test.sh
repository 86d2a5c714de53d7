#!/usr/bin/env bash
# A cross build does what the build for this machine does, byte for byte: on the sample board
# and on boards with logs from bench/make_caller_log, the console stream (redirected), both
# bulletins, CALLBACK.LOG and the date file are the same; and the cross-built log maker makes
# the same logs. Both programs run on the same day under faketime.
# Usage, from the source directory:
#   tests/same_as_native_test.sh NATIVE_BUILD_DIR CROSS_BUILD_DIR EMULATOR_COMMAND...
set -euo pipefail
native=$1
cross=$2
emulator=("${@:3}")
today="2026-12-22 12:00:00"
if [ ! -x "$native/tolvarek" ] || [ ! -x "$native/make_caller_log" ]; then
  echo "SKIP: no build for this machine in $native to compare with" \
    "(cmake --workflow --preset default makes it)"
  exit 77
fi
if ! command -v faketime >/dev/null; then
  echo "SKIP: faketime is not installed (Debian package faketime)"
  exit 77
fi
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-same-as-native.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs a program command in a copy of the board $1 with the log $2 (the board's own when empty),
# into the folder $3: the board afterwards, and its console stream in $3.console.
run_on_board() {
  local board=$1 log=$2 into=$3
  shift 3
  cp -R "$board/." "$into/"
  [ -z "$log" ] || cp "$log" "$into/work/CALLERS.LOG"
  (cd "$into" && faketime "$today" "$@" </dev/null >"$into.console" 2>&1) || echo "$?" >"$into.status"
}

compare_runs() {  # compare_runs NAME BOARD LOG
  local name=$1 board=$2 log=$3
  mkdir -p "$scratch/$name.native" "$scratch/$name.cross"
  run_on_board "$board" "$log" "$scratch/$name.native" "$native/tolvarek"
  run_on_board "$board" "$log" "$scratch/$name.cross" "${emulator[@]}" "$cross/tolvarek"
  for file in .console .status /tolvarek.dte /bulletin/CALLINFO.CLR /bulletin/CALLINFO.BBS \
              /work/CALLBACK.LOG /work/CALLERS.LOG; do
    local mine=$scratch/$name.native$file theirs=$scratch/$name.cross$file
    if [ -e "$mine" ] || [ -e "$theirs" ]; then
      cmp "$mine" "$theirs" || fail "$name: ${file#/} differs from the native build's"
    fi
  done
  [ -s "$scratch/$name.native/bulletin/CALLINFO.BBS" ] || fail "$name: the run wrote no bulletin"
}

compare_runs sample-board examples/board ""
for variant in 0 1 2; do
  "$native/make_caller_log" 100000 --variant "$variant" >"$scratch/native-$variant.log"
  "${emulator[@]}" "$cross/make_caller_log" 100000 --variant "$variant" >"$scratch/cross-$variant.log"
  cmp "$scratch/native-$variant.log" "$scratch/cross-$variant.log" ||
    fail "make_caller_log --variant $variant makes another log"
  compare_runs "generated-$variant" examples/board "$scratch/native-$variant.log"
done
echo "the sample board and three generated logs give the native build's bytes"
