#!/usr/bin/env bash
# The crontab line of README.md, run as cron runs it (sh -c in a clean environment with cron's
# PATH) on boards that name their work directory and caller log in any case: it runs the program
# when there is a log, lets a night without calls pass without a word, keeps every period's log
# under a second, dated name (a linked CALLBACK.LOG stays linked), keeps a record of the night
# (standard error and the exit status, never the console) and mails a failure or a warning. The
# manual page shows the same line.
# Usage, from the source directory: tests/readme_cron_test.sh PROGRAM [EMULATOR...]
# A cross build gives the emulator's command that runs the program.
set -euo pipefail
program=$(realpath "$1")
emulator=("${@:2}")
source tests/support/documented_blocks.sh
source tests/support/nightly_boards.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-cron.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

line=$(readme_block README.md "run as cron runs it" 1)
[ -n "$line" ] && [ "$(printf '%s\n' "$line" | wc -l)" = 1 ] ||
  fail "the README's crontab block is not one line:"$'\n'"$line"
[ "$(manual_block doc/tolvarek.1.in "crontab line")" = "$line" ] ||
  fail "the manual page's crontab line differs from the README's"
[[ $line =~ ^30\ 4\ \*\ \*\ \*\ +(.*)$ ]] || fail "the crontab line does not run at 04:30: $line"
command=${BASH_REMATCH[1]}
# Cron makes every % of the command a new line.
[[ $command != *%* ]] || fail "the crontab line holds a %, which cron makes a new line"

program_stand_in "$scratch/tolvarek" "${emulator[@]}" "$program"

# Runs the crontab line for board $1 with the home directory $1.home and the program $2 (the
# program under test unless given) as cron does; prints what cron would mail, and fails when the
# line ends with a status other than 0 (cron would say nothing of it).
run_cron_line() {
  local board=$1 stand_in=${2:-$scratch/tolvarek} job
  job=${command//\/srv\/bbs/$board}
  job=${job//\/usr\/local\/bin\/tolvarek/$stand_in}
  job=${job//\/var\/www\/html/$board.www}
  mkdir -p "$board.home" "$board.www"
  env -i HOME="$board.home" LOGNAME=bbs SHELL=/bin/sh PATH=/usr/bin:/bin /bin/sh -c "$job" \
    </dev/null 2>&1 || fail "the crontab line ended with status $? for $board"
}

# The record that the night on board $1 left, which is $2.
expect_record() {
  [ "$(cat "$1.home/tolvarek.last")" = "$2" ] ||
    fail "$1: the record of the night is not"$'\n'"$2"$'\n'"but"$'\n'"$(cat -v "$1.home/tolvarek.last")"
}

ended_with() {
  echo "the nightly TOLVAREK run ended with exit status $1"
}

# A work directory and caller log named in any case: the run happens, and cron has nothing to
# mail; the record holds the exit status alone, no console.
for naming in "work callers.log" "WORK CALLERS.LOG" "Work CallErs.lOG"; do
  read -r work log <<<"$naming"
  board=$scratch/$work-$log
  board_named "$board" "$work" "$log"
  mail=$(run_cron_line "$board")
  [ -z "$mail" ] || fail "a good run on $work/$log mailed:"$'\n'"$mail"
  expect_ran "$board" "$work/$log"
  expect_page "$board.www"
  expect_record "$board" "$(ended_with 0)"
  expect_periods_kept "$board/$work"
done

# A night without calls: nothing runs, nothing is mailed, nothing is recorded.
board=$scratch/no-calls
board_named "$board" work ""
mail=$(run_cron_line "$board")
[ -z "$mail" ] || fail "a night without calls mailed:"$'\n'"$mail"
expect_untouched "$board"
[ -z "$(ls "$board.home")" ] || fail "a night without calls wrote $(ls "$board.home")"

# A caller log but no settings: standard error and status 53 are mailed and recorded.
board=$scratch/no-settings
board_named "$board" work callers.log
rm "$board/tolvarek.def"
mail=$(run_cron_line "$board")
[[ $mail == *"/TOLVAREK.DEF: cannot open:"*$'\n'"$(ended_with 53)" ]] ||
  fail "missing settings mailed:"$'\n'"$mail"
expect_record "$board" "$mail"

# A good night that warns: the warning is mailed, and recorded with the exit status.
board=$scratch/warns
board_named "$board" work callers.log
printf '"Harbour Lights, Portsmouth Caf\xc3\xa9"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n' \
  >"$board/tolvarek.def"
mail=$(run_cron_line "$board")
[[ $mail == *"/tolvarek.def: warning: the board name"*"is written in UTF-8"* &&
  $mail != *"exit status"* ]] ||
  fail "a good run that warns mailed:"$'\n'"$mail"
expect_ran "$board" work/callers.log
expect_record "$board" "$mail"$'\n'"$(ended_with 0)"

# The period before, in a CALLBACK.LOG as the board may keep it, is kept under a dated name, and
# the run's own period goes where CALLBACK.LOG leads.
for archive in "${archives[@]}"; do
  board=$scratch/history-${archive// /-}
  board_named "$board" work callers.log
  archive_before "$board/work" "$archive"
  mail=$(run_cron_line "$board")
  [ -z "$mail" ] || fail "a good run with a $archive archive mailed:"$'\n'"$mail"
  expect_ran "$board" work/callers.log
  expect_archive_kept "$board/work" "$archive"
done

# A run that fails after it moved the log keeps the period before too.
board=$scratch/fails-after-the-move
board_named "$board" work callers.log
archive_before "$board/work" plain
cat >"$scratch/fails-after-the-move.sh" <<'EOF'
#!/bin/sh
mv work/callers.log work/CALLBACK.LOG
echo "Moving CALLERS.LOG into CALLBACK.LOG File -"
exit 61
EOF
chmod +x "$scratch/fails-after-the-move.sh"
mail=$(run_cron_line "$board" "$scratch/fails-after-the-move.sh")
[ "$mail" = "$(ended_with 61)" ] || fail "a run failing after the move mailed:"$'\n'"$mail"
expect_record "$board" "$mail"
expect_periods_kept "$board/work" "$period_before"

echo "the README's crontab line runs in a clean shell on every board as it says"
