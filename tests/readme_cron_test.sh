#!/usr/bin/env bash
# The crontab line of README.md, run as cron runs it (sh -c in a clean environment with cron's
# PATH) on boards that name their work directory and caller log in any case: it runs the program
# when there is a log, lets a night without calls pass without a word, keeps every period's log
# and the last good run's console, and reports a failure. The manual page shows the same line.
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

if ! command -v savelog >/dev/null; then
  echo "SKIP: savelog is not installed (Debian package debianutils)"
  exit 77
fi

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

# Runs the crontab line for board $1 with the home directory $2 and the program $3 as cron does;
# prints what cron would mail, and fails when there is no board to change to.
run_cron_line() {
  local board=$1 home=$2 stand_in=$3 job
  job=${command//\/srv\/bbs/$board}
  job=${job//\/usr\/local\/bin\/tolvarek/$stand_in}
  job=${job//\/var\/www\/html/$board.www}
  mkdir -p "$home" "$board.www"
  env -i HOME="$home" LOGNAME=bbs SHELL=/bin/sh PATH=/usr/bin:/bin /bin/sh -c "$job" </dev/null 2>&1 ||
    fail "the crontab line ended with status $? for $board"
}

# A work directory and caller log named in any case: the run happens, and cron has nothing to
# mail.
for naming in "work callers.log" "WORK CALLERS.LOG" "Work CallErs.lOG"; do
  read -r work log <<<"$naming"
  board=$scratch/$work-$log
  board_named "$board" "$work" "$log"
  mail=$(run_cron_line "$board" "$board.home" "$scratch/tolvarek")
  [ -z "$mail" ] || fail "a good run on $work/$log mailed:"$'\n'"$mail"
  expect_ran "$board" "$work/$log"
  expect_page "$board.www"
  grep -qaF 'Saving - C:\BULLETIN\CALLINFO.BBS' "$board.home/tolvarek.last" ||
    fail "tolvarek.last does not hold the console of the run on $work/$log"
  [ ! -e "$board.home/tolvarek.run" ] || fail "tolvarek.run is left after a completed run"
done

# A night without calls: nothing runs, nothing is mailed.
board=$scratch/no-calls
board_named "$board" work ""
mail=$(run_cron_line "$board" "$board.home" "$scratch/tolvarek")
[ -z "$mail" ] || fail "a night without calls mailed:"$'\n'"$mail"
expect_untouched "$board"
[ -z "$(ls "$board.home")" ] || fail "a night without calls wrote $(ls "$board.home")"

# A caller log but no settings: status 53 is mailed, and the last good console is kept.
board=$scratch/no-settings
board_named "$board" work callers.log
rm "$board/tolvarek.def"
mkdir -p "$board.home"
echo "the last good run" >"$board.home/tolvarek.last"
mail=$(run_cron_line "$board" "$board.home" "$scratch/tolvarek")
[[ $mail == *"exit status 53"* ]] || fail "missing settings mailed:"$'\n'"$mail"
[ "$(cat "$board.home/tolvarek.last")" = "the last good run" ] ||
  fail "a failed run replaced tolvarek.last"
[ -s "$board.home/tolvarek.run" ] || fail "a failed run left no console in tolvarek.run"

# The period before, in a callback.log the board wrote in lower case, is kept under a dated
# name, for a run that completes and for one that fails after it moved the log.
period_before=$'>>> the period before <<<\r\n'
the_saved_period() {
  local saved
  saved=$(find "$1/work" -regextype posix-extended -regex '.*/callback\.log\.[0-9]{14}')
  [ "$(printf '%s\n' "$saved" | wc -l)" = 1 ] && [ -n "$saved" ] ||
    fail "$1: the period before is not saved once under a dated name: $(ls "$1/work")"
  cmp -s "$saved" <(printf '%s' "$period_before") || fail "$1: $saved is not the period before"
}

board=$scratch/history
board_named "$board" work callers.log
printf '%s' "$period_before" >"$board/work/callback.log"
mail=$(run_cron_line "$board" "$board.home" "$scratch/tolvarek")
[ -z "$mail" ] || fail "a good run with a history mailed:"$'\n'"$mail"
expect_ran "$board" work/callers.log
the_saved_period "$board"

board=$scratch/fails-after-the-move
board_named "$board" work callers.log
printf '%s' "$period_before" >"$board/work/callback.log"
mkdir -p "$board.home"
echo "the last good run" >"$board.home/tolvarek.last"
cat >"$scratch/fails-after-the-move.sh" <<'EOF'
#!/bin/sh
mv work/callers.log work/CALLBACK.LOG
echo "Moving CALLERS.LOG into CALLBACK.LOG File -"
exit 61
EOF
chmod +x "$scratch/fails-after-the-move.sh"
mail=$(run_cron_line "$board" "$board.home" "$scratch/fails-after-the-move.sh")
[[ $mail == *"exit status 61"* ]] || fail "a run failing after the move mailed:"$'\n'"$mail"
the_saved_period "$board"
[ "$(cat "$board.home/tolvarek.last")" = "the last good run" ] ||
  fail "a run failing after the move replaced tolvarek.last"

echo "the README's crontab line runs in a clean shell on every board as it says"
