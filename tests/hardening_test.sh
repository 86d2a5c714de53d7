#!/usr/bin/env bash
# The program is hardened as Debian hardens its own: a position-independent executable, full
# RELRO (the relocations read-only after they are all resolved at start), a stack that is not
# executable, the stack protector, and fortified C library calls. readelf shows each of them.
# Usage: tests/hardening_test.sh READELF PROGRAM
set -euo pipefail
readelf=$1
program=$2
if ! command -v "$readelf" >/dev/null; then
  echo "SKIP: $readelf is not installed (Debian package binutils)"
  exit 77
fi
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
header=$("$readelf" -hW "$program")
segments=$("$readelf" -lW "$program")
dynamic=$("$readelf" -dW "$program")
symbols=$("$readelf" -sW --dyn-syms "$program")
grep -qE 'Type: +DYN' <<<"$header" || fail "not position-independent: $(grep Type: <<<"$header")"
grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "no PIE flag in the dynamic section"
grep -q GNU_RELRO <<<"$segments" || fail "no GNU_RELRO segment"
grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*\bNOW\b' <<<"$dynamic" || fail "not linked with -z now"
grep -E 'GNU_STACK' <<<"$segments" | grep -qvE ' RWE ' || fail "the stack is executable"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail)"
fortified=$(grep -oE '__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -v __stack_chk | sort -u)
[ -n "$fortified" ] || fail "no fortified C library call (__*_chk)"
echo "$program: PIE, full RELRO, stack protector, fortified:" $fortified
