#!/usr/bin/env bash
# The program is hardened as Debian hardens its own: the stack protector and fortified C library
# calls everywhere; an ELF program is position-independent, with full RELRO (the relocations
# read-only after they are all resolved at start) and a stack that is not executable; a Windows
# program has its address randomised with high entropy and its data never executed. readelf
# shows it for ELF, objdump for Windows. A static ELF program has no loader and needs no
# library, not even the C library's modules for looking up users or hosts; static-pie linked it is position-independent with full RELRO all the same, plainly
# static linked (where the C library has no start file for static PIE) it has its RELRO
# segment, made read-only once the start code has relocated it.
# Usage: tests/hardening_test.sh READELF OBJDUMP PROGRAM [dynamic|static-pie|static]
set -euo pipefail
readelf=$1
objdump=$2
program=$3
linkage=${4:-dynamic}
for tool in "$readelf" "$objdump"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian package binutils, or the cross target's binutils)"
    exit 77
  fi
done
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
if [ "$(head -c 2 "$program")" = MZ ]; then
  header=$("$objdump" -p "$program")
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$header" || fail "the image is not marked $flag"
  done
  symbols=$("$objdump" -t "$program")
  shown="ASLR with high entropy, no executable data"
else
  header=$("$readelf" -hW "$program")
  segments=$("$readelf" -lW "$program")
  dynamic=$("$readelf" -dW "$program")
  if [ "$linkage" = dynamic ]; then
    grep -q INTERP <<<"$segments" || fail "no program loader named: not linked dynamically"
  else
    ! grep -q INTERP <<<"$segments" || fail "a program loader is named: not linked statically"
    ! grep -q NEEDED <<<"$dynamic" || fail "shared libraries needed:"$'\n'"$(grep NEEDED <<<"$dynamic")"
    # A static C library looks up users, groups and hosts only through its shared NSS modules.
    # (getgroups asks the kernel for the process's own groups: realpath's access check takes it.)
    lookups=$("$readelf" -sW "$program" | awk '{print $8}' |
      grep -E '^(getpw|getgr(nam|gid|ent|ouplist)|initgroups|getsp|getaddrinfo|gethostby|getservby|getnetby|getprotoby)' |
      sort -u || true)
    [ -z "$lookups" ] || fail "names looked up through NSS, which needs its shared libraries:" $lookups
  fi
  if [ "$linkage" = static ]; then
    grep -qE 'Type: +EXEC' <<<"$header" || fail "not plainly static: $(grep Type: <<<"$header")"
    shown="static,"
  else
    grep -qE 'Type: +DYN' <<<"$header" || fail "not position-independent: $(grep Type: <<<"$header")"
    grep -qE 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "no PIE flag in the dynamic section"
    grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*\bNOW\b' <<<"$dynamic" || fail "not linked with -z now"
    shown="$linkage, PIE, full"
  fi
  grep -q GNU_RELRO <<<"$segments" || fail "no GNU_RELRO segment"
  grep -E 'GNU_STACK' <<<"$segments" | grep -qvE ' RWE ' || fail "the stack is executable"
  symbols=$("$readelf" -sW --dyn-syms "$program")
  shown="$shown RELRO, no executable stack"
fi
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail)"
fortified=$(grep -oE '__[a-z0-9_]+_chk\b' <<<"$symbols" | grep -v __stack_chk | sort -u)
[ -n "$fortified" ] || fail "no fortified C library call (__*_chk)"
echo "$program: $shown, stack protector, fortified:" $fortified
