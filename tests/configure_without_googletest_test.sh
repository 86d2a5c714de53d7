#!/usr/bin/env bash
# Where GoogleTest is not installed, the build still configures: it says so and leaves the test
# binary out, and the program can be built (scripts/demo relies on this).
# Usage, from the source directory: tests/configure_without_googletest_test.sh CMAKE
set -euo pipefail
cmake=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-configure.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

"$cmake" -S . -B "$scratch" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$scratch/configure.out" 2>"$scratch/configure.err" ||
  fail "configuring without GoogleTest failed:"$'\n'"$(cat "$scratch/configure.err")"
grep -q "GoogleTest is not installed (Debian package libgtest-dev)" "$scratch/configure.err" ||
  fail "configuring without GoogleTest does not say so"
grep -q '^build tolvarek:' "$scratch/build.ninja" || fail "no target for the program"
! grep -q '^build tolvarek_tests:' "$scratch/build.ninja" || fail "a test binary without GoogleTest"
echo "without GoogleTest the build configures, says so and leaves the tests out"
