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
if ! command -v faketime >/dev/null; then
  echo "SKIP: faketime is not installed (Debian package faketime)"
  exit 77
fi
run_under=(faketime "$today")
# shellcheck source=tests/support/gone_faketimes.sh
source tests/support/gone_faketimes.sh
# shellcheck source=tests/support/board_runs.sh
source tests/support/board_runs.sh

compare_runs() {  # compare_runs NAME BOARD LOG
  run_both "$@" "${emulator[@]}" "$cross/tolvarek"
  same_runs "$1"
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
