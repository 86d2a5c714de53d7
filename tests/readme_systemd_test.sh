#!/usr/bin/env bash
# The systemd service, its failure unit and the timer of README.md pass systemd-analyze verify,
# the service names no output file in a directory that only its LogsDirectory= makes (systemd
# opens such a file before it makes the directory) and starts the failure unit the README gives
# when it fails, and the manual page shows the same units. The service's commands, run in a
# board in the order and on the terms systemd runs them, run a board whose work directory and
# caller log are named in any case, skip a night without calls, keep the period before under a
# dated name (a linked CALLBACK.LOG stays linked) and leave in the journal the lines of standard
# error alone, never the console.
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
units=(tolvarek.service tolvarek-failed.service tolvarek.timer)
for number in 1 2 3; do
  unit=${units[number - 1]}
  readme_block README.md "$marker" "$number" >"$scratch/$unit"
  grep -q '^\[Unit\]$' "$scratch/$unit" || fail "no $unit block in README.md"
  [ "$(manual_block doc/tolvarek.1.in "$unit")" = "$(cat "$scratch/$unit")" ] ||
    fail "the manual page's $unit differs from the README's"
done
service=$scratch/tolvarek.service
[ "$(sed -n 's/^OnFailure=//p' "$service")" = tolvarek-failed.service ] ||
  fail "the service does not start tolvarek-failed.service when it fails"

while IFS= read -r directory; do
  if grep -E "^Standard(Output|Error)=.*/var/log/$directory(/|$)" "$service"; then
    fail "an output file in /var/log/$directory, which only LogsDirectory= makes"
  fi
done < <(sed -n 's/^LogsDirectory=//p' "$service" | tr ' ' '\n')

# The commands are run by sh below, which parses them as systemd does as long as they hold
# nothing that systemd expands or unquotes its own way but $$, which it makes one $.
exec_lines=$(grep -E '^Exec[A-Za-z]*=' "$service")
if grep -E '^[^=]*=[-+!@:]|[%\\"]' <<<"$exec_lines" || grep -F '$' <<<"${exec_lines//\$\$/}"; then
  fail "a command of the service that the test cannot run as systemd does"
fi
case $(sed -n 's/^StandardOutput=//p' "$service") in
  null) console=/dev/null ;;
  "" | journal) console=journal ;;
  *) fail "a StandardOutput= that the test cannot follow" ;;
esac

program_stand_in "$scratch/tolvarek" "${emulator[@]}" "$program"

# Runs the service in board $1 as systemd runs a Type=oneshot service: ExecCondition= first, where
# 1 to 254 skips the rest and 255 fails; then ExecStartPre=, ExecStart= and ExecStartPost=, each
# only after the one before it ended with 0. Standard error goes to the journal $1.journal, standard output
# there too or where StandardOutput= sends it. Prints "skipped", "completed" or "failed N".
run_service() {
  local board=$1 setting command status output
  output=$board.journal
  [ "$console" = journal ] || output=$console
  mkdir -p "$board.www"
  touch "$board.journal"
  for setting in ExecCondition ExecStartPre ExecStart ExecStartPost; do
    while IFS= read -r command; do
      command=${command//\$\$/\$}
      command=${command//\/usr\/local\/bin\/tolvarek/$scratch/tolvarek}
      command=${command//\/var\/www\/html/$board.www}
      status=0
      (cd "$board" && env -i PATH=/usr/bin:/bin /bin/sh -c "exec $command") </dev/null \
        >>"$output" 2>>"$board.journal" || status=$?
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
  result=$(run_service "$board")
  [ "$result" = completed ] || fail "the service on $work/$log: $result: $(cat "$board.journal")"
  expect_ran "$board" "$work/$log"
  expect_page "$board.www"
  [ ! -s "$board.journal" ] || fail "a good run on $work/$log wrote to the journal: $(head -c 300 "$board.journal")"
  expect_periods_kept "$board/$work"
done

board=$scratch/no-calls
board_named "$board" work ""
result=$(run_service "$board")
[ "$result" = skipped ] || fail "a night without calls: $result"
expect_untouched "$board"

board=$scratch/no-settings
board_named "$board" work callers.log
rm "$board/tolvarek.def"
result=$(run_service "$board")
[ "$result" = "failed 53" ] || fail "missing settings: $result"
[[ $(cat "$board.journal") == "tolvarek: $board/TOLVAREK.DEF: cannot open: "* ]] ||
  fail "missing settings left in the journal: $(head -c 300 "$board.journal")"

for archive in "${archives[@]}"; do
  board=$scratch/history-${archive// /-}
  board_named "$board" work callers.log
  archive_before "$board/work" "$archive"
  result=$(run_service "$board")
  [ "$result" = completed ] || fail "a $archive archive: $result: $(cat "$board.journal")"
  expect_ran "$board" work/callers.log
  expect_archive_kept "$board/work" "$archive"
done

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIP: systemd-analyze is not installed (Debian package systemd); the service's commands run the boards"
  exit 77
fi
# systemd-analyze wants the program where the service names it.
sed -i "s#/usr/local/bin/tolvarek#$scratch/tolvarek#" "$service"
(cd "$scratch" && systemd-analyze verify "${units[@]/#/./}") ||
  fail "systemd-analyze verify refuses the README's units"
echo "the README's systemd units pass systemd-analyze verify and run the boards as they say"
