#!/usr/bin/env bash
# The archive of a static build: tolvarek-VERSION-linux-ARCH.tar.gz holds one folder with the
# program, its manual page, the README and the licence, and nothing else, owned by root, with
# every time stamp SOURCE_DATE_EPOCH, and gzip's header holds no name and no time; made again
# from another staging folder it is the same bytes. The program in it is stripped, linked
# statically and runs alone in an empty environment (under qemu-user with no library path).
# Usage, from the source directory:
#   tests/static_archive_test.sh OUTPUT_DIR VERSION ARCH LINKAGE STRIP PROGRAM DOCUMENT... \
#     -- [EMULATOR...]
set -euo pipefail
out=$1
version=$2
architecture=$3
linkage=$4
shift 4
inputs=()
while [ "$1" != -- ]; do
  inputs+=("$1")
  shift
done
shift
emulator=("$@")

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}
if ! command -v file >/dev/null; then
  echo "SKIP: file is not installed (Debian package file)"
  exit 77
fi
if [ ${#emulator[@]} -gt 0 ] && ! command -v "${emulator[0]}" >/dev/null; then
  echo "SKIP: ${emulator[0]} is not installed (Debian package qemu-user)"
  exit 77
fi

rm -rf "$out"
mkdir -p "$out/first" "$out/again" "$out/unpacked"
folder=tolvarek-$version-linux-$architecture
export SOURCE_DATE_EPOCH=1766404800  # 2025-12-22 12:00:00 UTC
packaging/static_archive.sh "$out/first/$folder.tar.gz" "${inputs[@]}"
TMPDIR=$out/again packaging/static_archive.sh "$out/again/$folder.tar.gz" "${inputs[@]}"
archive=$out/first/$folder.tar.gz
cmp "$archive" "$out/again/$folder.tar.gz" || fail "made twice, the archive differs"

# Flags and time of gzip's header: no name stored (flag 8), no time.
[ "$(od -An -tu1 -j3 -N5 "$archive" | tr -s ' ')" = " 0 0 0 0 0" ] ||
  fail "gzip's header holds a name or a time: $(od -An -tx1 -N10 "$archive")"

stamp="2025-12-22 12:00:00"
contents=$(TZ=UTC tar --list --verbose --full-time --numeric-owner --gzip --file "$archive" |
  awk '{print $1, $2, $4, $5, $6}')
expected=$(printf '%s\n' "drwxr-xr-x 0/0 $stamp $folder/" "-rw-r--r-- 0/0 $stamp $folder/LICENSE" \
  "-rw-r--r-- 0/0 $stamp $folder/README.md" "-rwxr-xr-x 0/0 $stamp $folder/tolvarek" \
  "-rw-r--r-- 0/0 $stamp $folder/tolvarek.1")
[ "$contents" = "$expected" ] || fail "the archive holds:"$'\n'"$contents"$'\n'"expected:"$'\n'"$expected"

tar --extract --gzip --file "$archive" --directory "$out/unpacked"
program=$out/unpacked/$folder/tolvarek
described=$(file -b "$program")
case "$linkage" in
  static-pie) linked="static-pie linked" ;;
  *) linked="statically linked" ;;
esac
[[ "$described" == *"$linked"* ]] || fail "the program is not $linked: $described"
[[ "$described" == *", stripped"* ]] || fail "the program is not stripped: $described"
grep -q "^\.TH TOLVAREK 1 .* \"tolvarek $version\"" "$out/unpacked/$folder/tolvarek.1" ||
  fail "the manual page does not name version $version"
answer=$(env -i "${emulator[@]}" "$program" --version) || fail "the unpacked program does not run"
[ "$answer" = "tolvarek $version" ] || fail "tolvarek --version says: $answer"
echo "$folder.tar.gz is the same bytes when made again; its program is $linked, stripped and runs alone"
