#!/usr/bin/env bash
# Installs the build tree into a scratch DESTDIR, once under the configured CMAKE_INSTALL_PREFIX
# and once under a prefix given to cmake --install, checks that each file lands in its place and
# nothing else is installed, then runs the installed program on a copy of the sample board.
# Usage, from the source directory: tests/install_test.sh CMAKE BUILD_DIR VERSION [EMULATOR...]
# A cross build gives the emulator's command that runs the program.
set -euo pipefail
cmake=$1
build=$2
version=$3
emulator=("${@:4}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# Installs into DESTDIR $1 under prefix $2 and checks every installed file and its mode.
install_and_check() {
  local destdir=$1 prefix=$2
  shift 2
  DESTDIR=$destdir "$cmake" --install "$build" "$@" >/dev/null
  local expected actual
  expected=$(echo "755 .$prefix/bin/tolvarek"
             for document in LICENSE README.md changelog.gz copyright; do
               echo "644 .$prefix/share/doc/tolvarek/$document"
             done
             echo "644 .$prefix/share/man/man1/tolvarek.1.gz")
  actual=$(cd "$destdir" && find . ! -type d -printf '%m %p\n' | sort -k2)
  [ "$actual" = "$expected" ] ||
    fail "installed under $destdir:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
  # Read whole: grep -q would stop at the title, and gzip, still writing, end with a broken pipe.
  grep -q "^\.TH TOLVAREK 1 .* \"tolvarek $version\"" \
    <<<"$(gzip -dc "$destdir$prefix/share/man/man1/tolvarek.1.gz")" ||
    fail "the installed manual page does not name version $version"
}

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
install_and_check "$scratch/configured" "$configured"
install_and_check "$scratch/staged" /opt/tolvarek --prefix /opt/tolvarek
program=$scratch/staged/opt/tolvarek/bin/tolvarek

[ "$("${emulator[@]}" "$program" --version)" = "tolvarek $version" ] || fail "--version does not print $version"

copy_sample_board() {
  mkdir -p "$1"
  cp -R examples/board/. "$1/"
}

# Runs the installed program in board $1 with keyboard input from /dev/null; the console stream
# goes to $1.console, and the exit status is printed.
run_in_board() {
  local status=0
  (cd "$1" && "${emulator[@]}" "$program" </dev/null >"$1.console" 2>&1) || status=$?
  echo "$status"
}

# A complete run: both bulletins written, the log moved whole, today's date stored.
board=$scratch/board
copy_sample_board "$board"
dayBefore=$(date +%m-%d-%Y)
status=$(run_in_board "$board")
dayAfter=$(date +%m-%d-%Y)
[ "$status" = 0 ] || fail "the run on the sample board ended with status $status"
grep -qaF 'Saving - C:\BULLETIN\CALLINFO.BBS -  << Done >>' "$board.console" ||
  fail "no saving line for the plain bulletin on the console"
grep -qaF 'Caller Information for Harbour Lights, Portsmouth Node 01' \
  "$board/bulletin/CALLINFO.BBS" || fail "the plain bulletin does not name the board"
[ -s "$board/bulletin/CALLINFO.CLR" ] || fail "no colour bulletin"
[ ! -e "$board/work/CALLERS.LOG" ] || fail "the caller log was not moved"
cmp -s "$board/work/CALLBACK.LOG" examples/board/work/CALLERS.LOG ||
  fail "CALLBACK.LOG is not the sample's caller log"
storedDate=$(cat "$board/tolvarek.dte")
[ "$storedDate" = "\"$dayBefore\""$'\r' ] || [ "$storedDate" = "\"$dayAfter\""$'\r' ] ||
  fail "tolvarek.dte holds $storedDate"

# Settings with Unix line ends are read with LF as their line end, as the manual page says, and
# nothing is said of them on standard error.
board=$scratch/unix-line-ends
copy_sample_board "$board"
tr -d '\r' <examples/board/tolvarek.def >"$board/tolvarek.def"
status=$(run_in_board "$board")
[ "$status" = 0 ] || fail "settings with LF line ends: status $status, not 0"
! grep -qaF 'tolvarek: ' "$board.console" ||
  fail "standard error speaks of settings with LF line ends: $(grep -aF 'tolvarek: ' "$board.console")"
grep -qaF 'Caller Information for Harbour Lights, Portsmouth Node 01' \
  "$board/bulletin/CALLINFO.BBS" || fail "the settings were misread"
echo "installed under $configured and /opt/tolvarek; the installed program ran on the sample board"
