#!/usr/bin/env bash
# The systemd service and timer of README.md pass systemd-analyze verify, the service names no
# output file in a directory that only its LogsDirectory= makes (systemd opens such a file before
# it makes the directory), and the manual page shows the same units. The service's commands, run
# in a board in the order and on the terms systemd runs them, run a board whose work directory
# and caller log are named in any case, skip a night without calls, keep the period before and
# keep the last good console when a run fails.
# Usage, from the source directory: tests/readme_systemd_test.sh PROGRAM [EMULATOR...]
# A cross build gives the emulator's command that runs the program.
set -euo pipefail
program=$(realpath "$1")
emulator=("${@:2}")
source tests/support/documented_blocks.sh
source tests/support/nightly_boards.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-units.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

marker="checked with systemd-analyze verify"
service=$scratch/tolvarek.service
readme_block README.md "$marker" 1 >"$service"
readme_block README.md "$marker" 2 >"$scratch/tolvarek.timer"
for unit in service timer; do
  grep -q '^\[Unit\]$' "$scratch/tolvarek.$unit" || fail "no tolvarek.$unit block in README.md"
  [ "$(manual_block doc/tolvarek.1.in "tolvarek.$unit")" = "$(cat "$scratch/tolvarek.$unit")" ] ||
    fail "the manual page's tolvarek.$unit differs from the README's"
done

while IFS= read -r directory; do
  if grep -E "^Standard(Output|Error)=.*/var/log/$directory(/|$)" "$service"; then
    fail "an output file in /var/log/$directory, which only LogsDirectory= makes"
  fi
done < <(sed -n 's/^LogsDirectory=//p' "$service" | tr ' ' '\n')

# The commands are run by sh below, which parses them as systemd does as long as they hold
# nothing that systemd expands or unquotes its own way.
exec_lines=$(grep -E '^Exec[A-Za-z]*=' "$service")
if grep -E '^[^=]*=[-+!@:]|[$%\\"]' <<<"$exec_lines"; then
  fail "a command of the service that the test cannot run as systemd does"
fi

program_stand_in "$scratch/tolvarek" "${emulator[@]}" "$program"

# Runs the service in board $1 as systemd runs a Type=oneshot service: ExecCondition= first, where
# 1 to 254 skips the rest and 255 fails; then ExecStartPre=, ExecStart= and ExecStartPost=, each
# only after the one before it ended with 0. Its logs directory is $1.logs. Prints "skipped",
# "completed" or "failed N".
run_service() {
  local board=$1 setting command status
  mkdir -p "$board.logs" "$board.www"
  for setting in ExecCondition ExecStartPre ExecStart ExecStartPost; do
    while IFS= read -r command; do
      command=${command//\/usr\/local\/bin\/tolvarek/$scratch/tolvarek}
      command=${command//\/var\/log\/tolvarek/$board.logs}
      command=${command//\/var\/www\/html/$board.www}
      status=0
      (cd "$board" && env -i PATH=/usr/bin:/bin /bin/sh -c "exec $command") </dev/null \
        >>"$board.journal" 2>&1 || status=$?
      if [ "$setting" = ExecCondition ] && [ "$status" -ge 1 ] && [ "$status" -le 254 ]; then
        echo skipped
        return
      fi
      if [ "$status" != 0 ]; then
        echo "failed $status"
        return
      fi
    done < <(sed -n "s/^$setting=//p" "$service")
  done
  echo completed
}

for naming in "work callers.log" "WORK CALLERS.LOG" "Work CallErs.lOG"; do
  read -r work log <<<"$naming"
  board=$scratch/$work-$log
  board_named "$board" "$work" "$log"
  printf 'the period before\r\n' >"$board/$work/CALLBACK.LOG"
  result=$(run_service "$board")
  [ "$result" = completed ] || fail "the service on $work/$log: $result: $(cat "$board.journal")"
  expect_ran "$board" "$work/$log"
  expect_page "$board.www"
  saved=("$board/$work"/CALLBACK.LOG.[0-9]*)
  [ "${#saved[@]}" = 1 ] && [ "$(cat "${saved[0]}")" = $'the period before\r' ] ||
    fail "the service on $work/$log did not keep the period before: $(ls "$board/$work")"
  grep -qaF 'Saving - C:\BULLETIN\CALLINFO.BBS' "$board.logs/last-run.txt" ||
    fail "last-run.txt does not hold the console of the run on $work/$log"
done

board=$scratch/no-calls
board_named "$board" work ""
result=$(run_service "$board")
[ "$result" = skipped ] || fail "a night without calls: $result"
expect_untouched "$board"

board=$scratch/no-settings
board_named "$board" work callers.log
rm "$board/tolvarek.def"
mkdir -p "$board.logs"
echo "the last good run" >"$board.logs/last-run.txt"
result=$(run_service "$board")
[ "$result" = "failed 53" ] || fail "missing settings: $result"
[ "$(cat "$board.logs/last-run.txt")" = "the last good run" ] ||
  fail "a failed run replaced last-run.txt"

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIP: systemd-analyze is not installed (Debian package systemd); the service's commands run the boards"
  exit 77
fi
(cd "$scratch" && systemd-analyze verify ./tolvarek.service ./tolvarek.timer) ||
  fail "systemd-analyze verify refuses the README's units"
echo "the README's systemd units pass systemd-analyze verify and run the boards as they say"
