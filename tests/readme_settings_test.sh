#!/usr/bin/env bash
# The settings example of README.md, pasted into tolvarek.def with DOS line ends, runs the sample
# board to the end, and the README's conversion of a settings.txt makes such a tolvarek.def, or
# leaves the old one whole when it cannot; the manual page shows the same lines.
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

conversion=$(readme_block README.md "converts settings.txt" 1)
[ -n "$conversion" ] || fail "no conversion of settings.txt in README.md"
[ "$(manual_block doc/tolvarek.1.in "settings conversion")" = "$conversion" ] ||
  fail "the manual page's conversion of settings.txt differs from the README's"
# Runs the conversion in a new folder whose tolvarek.def holds "old", with settings.txt holding
# the bytes $1 (as printf %b reads them; no settings.txt for "-"), and prints the folder.
convert_in_folder() {
  local folder
  folder=$(mktemp -d "$scratch/conversion.XXXXXX")
  printf 'old\r\n' >"$folder/tolvarek.def"
  [ "$1" = - ] || printf '%b' "$1" >"$folder/settings.txt"
  (cd "$folder" && sh -c "$conversion") >/dev/null 2>&1 || true
  echo "$folder"
}
# A byte-order mark and LF line ends, in UTF-8: code page 437 with CR LF.
folder=$(convert_in_folder '\xEF\xBB\xBFCaf\xC3\xA9\n0\n')
cmp -s "$folder/tolvarek.def" <(printf 'Caf\202\r\n0\r\n') ||
  fail "the conversion of a UTF-8 settings.txt gives: $(od -c "$folder/tolvarek.def")"
# The euro sign, which code page 437 lacks; Latin-1, not UTF-8; no settings.txt at all.
for settings in 'Caf\xE2\x82\xAC\r\n0\r\n' 'Caf\xE9\n' -; do
  folder=$(convert_in_folder "$settings")
  cmp -s "$folder/tolvarek.def" <(printf 'old\r\n') ||
    fail "the conversion of settings.txt '$settings' changed tolvarek.def: $(od -c "$folder/tolvarek.def")"
done

# The README's setup with options, in an empty folder, writes the sample board's settings and the
# date its second line gives; the manual page shows the same lines.
setup=$(readme_block README.md "sets up the sample board" 1)
[ -n "$setup" ] || fail "no setup with options in README.md"
[ "$(manual_block doc/tolvarek.1.in "setup with options")" = "$setup" ] ||
  fail "the manual page's setup with options differs from the README's"
mkdir "$scratch/bin" "$scratch/new"
printf '#!/bin/sh\nexec %s"$@"\n' "$(printf '%q ' "${emulator[@]}" "$program")" >"$scratch/bin/tolvarek"
chmod +x "$scratch/bin/tolvarek"
(cd "$scratch/new" && PATH="$scratch/bin:$PATH" sh -c "$setup" </dev/null >/dev/null) ||
  fail "the README's setup with options failed"
cmp -s "$scratch/new/TOLVAREK.DEF" examples/board/tolvarek.def ||
  fail "the README's setup with options wrote: $(od -c "$scratch/new/TOLVAREK.DEF")"
cmp -s "$scratch/new/TOLVAREK.DTE" <(printf '"12-01-2026"\r\n') ||
  fail "the README's setup with options stored: $(od -c "$scratch/new/TOLVAREK.DTE")"
echo "the README's settings example runs the sample board to the end, its conversion is safe, and its setup writes the sample's settings"
