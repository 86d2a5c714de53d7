# Boards for the nightly recipes of README.md (cron and systemd), and what a run or a skipped
# night leaves on them. Sourced by the tests that run the recipes; they define fail().

# Makes board $1, a copy of the sample board whose work directory is named $2 and its caller log
# $3 on the disk ("" for a night without calls), as a board or an emulator may name them.
board_named() {
  local board=$1 work=$2 log=$3
  mkdir -p "$board"
  cp -R examples/board/. "$board/"
  mv "$board/work" "$board/$work.tmp"
  mv "$board/$work.tmp" "$board/$work"
  if [ -n "$log" ]; then
    mv "$board/$work/CALLERS.LOG" "$board/$work/$log.tmp"
    mv "$board/$work/$log.tmp" "$board/$work/$log"
  else
    rm "$board/$work/CALLERS.LOG"
  fi
}

# Writes an executable $1 that runs the program under test, $2, after the emulator's command
# (the rest), so that a recipe can name it in place of /usr/local/bin/tolvarek.
program_stand_in() {
  local stand_in=$1
  shift
  {
    echo '#!/bin/sh'
    printf 'exec'
    printf ' %q' "$@"
    printf ' "$@"\n'
  } >"$stand_in"
  chmod +x "$stand_in"
}

# Board $1 was run: both bulletins written and the caller log $2 (its path in the board) moved
# into CALLBACK.LOG beside it.
expect_ran() {
  local board=$1 log=$2
  grep -qaF 'Caller Information for Harbour Lights, Portsmouth' "$board/bulletin/CALLINFO.BBS" ||
    fail "$board: no plain bulletin"
  [ ! -e "$board/$log" ] || fail "$board: $log is still there"
  cmp -s "$board/$(dirname "$log")/CALLBACK.LOG" examples/board/work/CALLERS.LOG ||
    fail "$board: CALLBACK.LOG is not the caller log"
}

# The run wrote the web page of the recipe into folder $1, and nothing else there.
expect_page() {
  [ "$(ls -A "$1")" = callers.html ] && grep -qF 'Harbour Lights, Portsmouth' "$1/callers.html" ||
    fail "$1: the web page is not there alone: $(ls -A "$1")"
}

# Board $1 was left as the sample board has it, with no bulletin.
expect_untouched() {
  local board=$1
  [ -z "$(ls "$board/bulletin")" ] || fail "$board: a bulletin was written"
  cmp -s "$board/tolvarek.dte" examples/board/tolvarek.dte || fail "$board: the date was stored"
}
