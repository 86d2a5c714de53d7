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
# into CALLBACK.LOG beside it, in whatever case the archive is named there.
expect_ran() {
  local board=$1 log=$2 archive
  grep -qaF 'Caller Information for Harbour Lights, Portsmouth' "$board/bulletin/CALLINFO.BBS" ||
    fail "$board: no plain bulletin"
  [ ! -e "$board/$log" ] || fail "$board: $log is still there"
  archive=$(find "$board/$(dirname "$log")" -maxdepth 1 -iname callback.log)
  [ -n "$archive" ] && cmp -s "$archive" examples/board/work/CALLERS.LOG ||
    fail "$board: CALLBACK.LOG is not the caller log"
}

# What CALLBACK.LOG held before the run.
period_before=$'>>> the period before <<<\r\n'

# The ways a board keeps its archive before a night: a plain file (named in lower case, as a
# board may name it), a symbolic link to a file of another folder, a symbolic link to a file
# that is not there yet, and a file that already has its dated name from a night that failed
# before it moved the log.
archives=(plain linked "linked to a file not there yet" "named already")

# Puts the period before in work folder $1 as the archive $2 of `archives` keeps it.
archive_before() {
  local work=$1 archive=$2
  case $archive in
    plain) printf '%s' "$period_before" >"$work/callback.log" ;;
    linked | "linked to a file not there yet")
      mkdir "$work/../archive"
      ln -s ../archive/callback.log "$work/CALLBACK.LOG"
      [ "$archive" != linked ] || printf '%s' "$period_before" >"$work/../archive/callback.log"
      ;;
    "named already")
      printf '%s' "$period_before" >"$work/CALLBACK.LOG"
      ln "$work/CALLBACK.LOG" "$work/CALLBACK.LOG.20261224043000"
      ;;
  esac
}

# The dated names of CALLBACK.LOG in work folder $1 hold the periods given after it, one each in
# the order of their names (none given: there is none).
expect_periods_kept() {
  local work=$1 name at=0
  local -a kept
  shift
  mapfile -t kept < <(find "$work" -maxdepth 1 -regextype posix-extended \
    -iregex '.*/callback\.log\.[0-9]{14}' | sort)
  [ "${#kept[@]}" = $# ] || fail "$work: not $# dated names: $(ls "$work")"
  for name in "${kept[@]}"; do
    at=$((at + 1))
    cmp -s "$name" <(printf '%s' "${!at}") ||
      fail "$name is not the period it keeps: $(head -n 1 "$name" | cat -v)"
  done
}

# After a night on work folder $1, whose archive was the archive $2 of `archives`: the period
# before is kept under a dated name, and a link stays a link.
expect_archive_kept() {
  local work=$1 archive=$2
  case $archive in
    linked | "linked to a file not there yet")
      [ "$(readlink "$work/CALLBACK.LOG")" = ../archive/callback.log ] ||
        fail "$work: CALLBACK.LOG is no longer the link to ../archive/callback.log"
      ;;
  esac
  if [ "$archive" = "linked to a file not there yet" ]; then
    expect_periods_kept "$work"
  else
    expect_periods_kept "$work" "$period_before"
  fi
}

# The run wrote the recipe's history, summary and web page into folder $1, and nothing else there:
# a history of one night, charted on the page.
expect_page() {
  [ "$(ls -A "$1" | tr '\n' ' ')" = "callers.html history.csv tolvarek.json " ] ||
    fail "$1: the history, the summary and the web page are not there alone: $(ls -A "$1")"
  grep -qF 'Harbour Lights, Portsmouth' "$1/callers.html" && grep -qF '<figure' "$1/callers.html" ||
    fail "$1: the web page is not the night's with its chart"
  [ "$(sed -n '2s/^[^,]*,[^,]*,[^,]*,\([0-9]*\),.*/\1/p' "$1/history.csv")" = 59 ] &&
    [ "$(wc -l <"$1/history.csv")" = 2 ] || fail "$1: the history is not the night's: $(cat "$1/history.csv")"
  grep -qF '"calls": 59,' "$1/tolvarek.json" || fail "$1: the summary is not the night's"
}

# Board $1 was left as the sample board has it, with no bulletin.
expect_untouched() {
  local board=$1
  [ -z "$(ls "$board/bulletin")" ] || fail "$board: a bulletin was written"
  cmp -s "$board/tolvarek.dte" examples/board/tolvarek.dte || fail "$board: the date was stored"
}
