#!/usr/bin/env bash
# The ZIP archive of a Windows build: tolvarek-VERSION-win64.zip holds one folder with the
# program, the manual as text, the README and the licence, and nothing else; the program imports
# no DLL of the compiler's runtime, runs from the unpacked folder alone (under Wine), and its
# --help names the manual beside it, which is plain text with CR LF line ends.
# Usage, from the source directory:
#   tests/win32/zip_package_test.sh CMAKE CPACK CPACK_CONFIG OUTPUT_DIR VERSION OBJDUMP EMULATOR...
set -euo pipefail
cmake=$1
cpack=$2
config=$3
out=$4
version=$5
objdump=$6
shift 6

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G ZIP --config "$config" -B "$out" >"$out/cpack.log" || fail "$(cat "$out/cpack.log")"
folder=tolvarek-$version-win64
zip=$out/$folder.zip
[ -f "$zip" ] || fail "no $folder.zip in $out: $(ls "$out")"

contents=$("$cmake" -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$folder/LICENSE" "$folder/README.md" "$folder/tolvarek.exe" \
                          "$folder/tolvarek.txt")
[ "$contents" = "$expected" ] || fail "the archive holds:"$'\n'"$contents"

(cd "$out" && "$cmake" -E tar xf "$zip")
program=$out/$folder/tolvarek.exe
runtime=$("$objdump" -p "$program" | grep -iE 'DLL Name: (libstdc|libgcc|libwinpthread)' || true)
[ -z "$runtime" ] || fail "the program needs the compiler's runtime beside it:"$'\n'"$runtime"
answer=$("$@" "$program" --version) || fail "the unpacked program does not run"
[ "$answer" = "tolvarek $version" ] || fail "tolvarek.exe --version says: $answer"
help=$("$@" "$program" --help) || fail "tolvarek.exe --help fails"
[[ $help == *"See tolvarek.txt beside tolvarek.exe."* ]] ||
  fail "tolvarek.exe --help does not name the manual beside it:"$'\n'"$help"

manual=$out/$folder/tolvarek.txt
grep -q "^tolvarek $version  .*TOLVAREK(1)"$'\r$' "$manual" ||
  fail "tolvarek.txt is not the manual of version $version"
if grep -q $'[^\r]$\|^$\|[\x08\x1b]' "$manual"; then
  fail "tolvarek.txt has a line without CR LF, an overstrike or an escape sequence"
fi
echo "$folder.zip holds the program, its manual, the README and the licence; the program runs alone"
