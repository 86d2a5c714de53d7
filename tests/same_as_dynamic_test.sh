#!/usr/bin/env bash
# A static build runs alone and does what the dynamic build for this machine does, byte for byte.
# Its program is linked statically (file(1) says so) and runs in an empty environment, under
# qemu-user with no library path for another processor; on the sample board and on boards with
# logs from bench/make_caller_log, the console stream (redirected), the exit status, both
# bulletins, CALLBACK.LOG and the date file are the dynamic build's. A static program takes no
# preloaded library, faketime's neither, so both run in an empty environment on the real clock,
# on the same day: again, when midnight came between them.
# Usage, from the source directory:
#   tests/same_as_dynamic_test.sh NATIVE_BUILD_DIR STATIC_BUILD_DIR [EMULATOR...]
set -euo pipefail
native=$1
static=$2
emulator=("${@:3}")
if ! command -v file >/dev/null; then
  echo "SKIP: file is not installed (Debian package file)"
  exit 77
fi
if [ ${#emulator[@]} -gt 0 ] && ! command -v "${emulator[0]}" >/dev/null; then
  echo "SKIP: ${emulator[0]} is not installed (Debian package qemu-user)"
  exit 77
fi
run_under=(env -i)
# shellcheck source=tests/support/board_runs.sh
source tests/support/board_runs.sh

described=$(file -b "$static/tolvarek")
[[ "$described" == *"statically linked"* || "$described" == *"static-pie linked"* ]] ||
  fail "the program is not linked statically: $described"
version=$("$native/tolvarek" --version)
[ "$(env -i "${emulator[@]}" "$static/tolvarek" --version)" = "$version" ] ||
  fail "in an empty environment the static program does not answer --version with: $version"

compare_on_one_day() {  # compare_on_one_day NAME BOARD LOG
  local day
  while
    day=$(env -i date +%F)
    run_both "$@" "${emulator[@]}" "$static/tolvarek"
    [ "$(env -i date +%F)" != "$day" ]
  do :; done
  same_runs "$1"
}

compare_on_one_day sample-board examples/board ""
for variant in 0 1 2; do
  "$native/make_caller_log" 100000 --variant "$variant" >"$scratch/$variant.log"
  compare_on_one_day "generated-$variant" examples/board "$scratch/$variant.log"
done
echo "$described"
echo "alone, on the sample board and three generated logs it gives the dynamic build's bytes"
