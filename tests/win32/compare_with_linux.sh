#!/usr/bin/env bash
# The Windows program under Wine and the Linux program, each on its own copy of the sample board
# on the same day, redirected: the console stream, the exit status and every file of the board
# after the run (both bulletins, the archive, the date file, the caller log) are the same byte
# for byte, on a whole run and on the trap paths a real board can show, and so are the answers
# to --help, --version and a wrong argument, the web page at a Unicode path, and a board set up
# with options. The lines on standard error name the same files, each in its host's spelling,
# and the same cures, each in its host's terms; the date file command that the Windows program
# names makes a date file in the Command Prompt. A caller log that another program holds open
# ends the Windows run with "Permission denied" (70), and nothing is lost; so does a second run
# while a first one holds the board.
# Usage, from the source directory:
#   tests/win32/compare_with_linux.sh LINUX_PROGRAM WINDOWS_PROGRAM HOLDER EMULATOR...
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
holder=$(realpath "$3")
shift 3
emulator=("$@")
# The day of both runs; the clock runs on from its noon (under Wine a clock that stood still
# would keep Wine's own services waiting for ever).
today='@2026-12-22 12:00:00'

if ! command -v faketime >/dev/null; then
  echo "SKIP: faketime is not installed (Debian package faketime): it gives both runs one day"
  exit 77
fi
# shellcheck source=tests/support/gone_faketimes.sh
source tests/support/gone_faketimes.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-windows.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
failuresBefore=0

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

# A fresh copy of the sample board for one run of one program.
fresh_board() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -R examples/board/. "$1/"
}

# run NAME PROGRAM... : runs in $scratch/NAME/board with standard input from /dev/null, keeping
# the console stream, standard error and the exit status beside the board.
run() {
  local name=$1
  shift
  local status=0
  (cd "$scratch/$name/board" &&
    faketime -f "$today" "$@" </dev/null >"$scratch/$name/console" 2>"$scratch/$name/errors") ||
    status=$?
  echo "$status" >"$scratch/$name/status"
}

# Every file of a board with its bytes, and every directory.
tree_of() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while read -r entry; do
    if [ -d "$entry" ]; then echo "$entry/"; else echo "$entry $(sha256sum <"$entry" | cut -c1-64)"; fi
  done)
}

# Says how a case went, when none of its checks failed.
passed() {
  [ "$failures" != "$failuresBefore" ] || echo "$case: $1"
}

same() {
  local what=$1 linuxFile=$2 windowsFile=$3
  cmp -s "$linuxFile" "$windowsFile" ||
    fail "$case: $what differs:"$'\n'"$(diff <(od -c "$linuxFile") <(od -c "$windowsFile") | head -20)"
}

# A host path as Wine's Windows program spells it: the Unix root is its drive Z:.
windows_path() {
  local path=${1//\//\\}
  echo "Z:$path"
}

# Standard error with the board's host path written "<board>".
marked_errors() {
  local errors
  errors=$(cat "$1")
  echo "${errors//"$2"/<board>}"
}

# The lines on standard error say the same, but host paths are the host's: /srv/bbs/work/CALLERS.LOG
# on Linux is D:\BBS\work\CALLERS.LOG on Windows, the causes are in each host's own words, and a
# command the sysop is to type is the shell's on Linux, the Command Prompt's on Windows.
same_errors() {
  local linuxLines windowsLines commandLine='s/ in (the shell|the Command Prompt) with (.*): .*$/ in the command line with \2/'
  linuxLines=$(marked_errors "$scratch/$case/linux/errors" "$scratch/$case/linux/board" |
    sed -E "$commandLine" | sed -E 's/: [^:]*$//' | tr / '\\')
  windowsLines=$(marked_errors "$scratch/$case/windows/errors" \
    "$(windows_path "$scratch/$case/windows/board")" | sed -E "$commandLine" | sed -E 's/: [^:]*$//')
  [ "$linuxLines" = "$windowsLines" ] ||
    fail "$case: standard error differs:"$'\n'"$(cat "$scratch/$case/linux/errors")"$'\n'"$(cat "$scratch/$case/windows/errors")"
}

# The Linux console stream $1 as the Windows program writes it: the same bytes, but for the
# manual that --help names, which each host's build ships in its own form.
as_on_windows() {
  sed 's/^See tolvarek(1)\.$/See tolvarek.txt beside tolvarek.exe./' "$1"
}

# compare CASE SETUP [ARGUMENT...]: both programs on boards that SETUP (a shell command run in
# the board) has prepared.
compare() {
  case=$1
  local setup=$2
  shift 2
  failuresBefore=$failures
  for host in linux windows; do
    fresh_board "$scratch/$case/$host/board"
    (cd "$scratch/$case/$host/board" && eval "$setup")
  done
  run "$case/linux" "$linux" "$@"
  run "$case/windows" "${emulator[@]}" "$windows" "$@"
  same "the exit status" "$scratch/$case/"{linux,windows}/status
  as_on_windows "$scratch/$case/linux/console" >"$scratch/$case/linux/console.windows"
  same "the console stream" "$scratch/$case/"{linux/console.windows,windows/console}
  if [ $# -gt 0 ]; then
    same "standard error" "$scratch/$case/"{linux,windows}/errors
  else
    same_errors
  fi
  same "the board after the run" <(tree_of "$scratch/$case/linux/board") \
    <(tree_of "$scratch/$case/windows/board")
  passed "status $(cat "$scratch/$case/linux/status"), the same on both"
}

compare "sample board" :
compare "no settings file" 'rm tolvarek.def'
compare "no date file" 'rm tolvarek.dte'
compare "no caller log" 'rm work/CALLERS.LOG'
compare "no bulletin directory" 'rm -r bulletin'
compare "read-only CALLBACK.LOG" 'echo "old calls" >work/CALLBACK.LOG && chmod a-w work/CALLBACK.LOG'
compare "--help" : --help
compare "--version" : --version
compare "a wrong argument" : --colour

# The web page at a path outside the board that only Windows' wide command line spells, replacing
# last night's: the same page on both hosts, and the same board.
case="web page at a Unicode path"
failuresBefore=$failures
page=$'caf\303\251 \342\230\272 \316\251.html'  # UTF-8, whatever the locale
for host in linux windows; do
  fresh_board "$scratch/$case/$host/board"
  mkdir -p "$scratch/$case/$host/www"
  echo "last night's page" >"$scratch/$case/$host/www/$page"
done
run "$case/linux" "$linux" --html "$scratch/$case/linux/www/$page"
run "$case/windows" "${emulator[@]}" "$windows" --html "$(windows_path "$scratch/$case/windows/www/$page")"
same "the exit status" "$scratch/$case/"{linux,windows}/status
same "the console stream" "$scratch/$case/"{linux,windows}/console
same "the web page" "$scratch/$case/linux/www/$page" "$scratch/$case/windows/www/$page"
same "the board after the run" <(tree_of "$scratch/$case/linux/board") \
  <(tree_of "$scratch/$case/windows/board")
passed "status $(cat "$scratch/$case/linux/status"), the same page on both"

# An empty folder set up with options, a name beyond ASCII among them (which only Windows' wide
# command line spells), and then run on the sample's caller log: the same board on both hosts.
case="a board set up with options"
failuresBefore=$failures
for host in linux windows; do
  rm -rf "$scratch/$case/$host/board"
  mkdir -p "$scratch/$case/$host/board"
done
options=(--setup --board-name $'Caf\303\251 \303\234ber, Portsmouth' --node-number=01
         --work-dir 'c:\work' --date 12-18-2026)
run "$case/linux" "$linux" "${options[@]}"
run "$case/windows" "${emulator[@]}" "$windows" "${options[@]}"
same "the exit status of setup" "$scratch/$case/"{linux,windows}/status
same "the board set up" <(tree_of "$scratch/$case/linux/board") \
  <(tree_of "$scratch/$case/windows/board")
for host in linux windows; do
  cp examples/board/work/CALLERS.LOG "$scratch/$case/$host/board/WORK/"
done
run "$case/linux" "$linux"
run "$case/windows" "${emulator[@]}" "$windows"
same "the exit status of the run" "$scratch/$case/"{linux,windows}/status
same "the console stream" "$scratch/$case/"{linux,windows}/console
same "the board after the run" <(tree_of "$scratch/$case/linux/board") \
  <(tree_of "$scratch/$case/windows/board")
[ "$(cat "$scratch/$case/linux/status")" = 0 ] || fail "$case: the run ended with $(cat "$scratch/$case/linux/status")"
passed "the same board on both, and the same run on it"

# The Command Prompt's line that the cure of a missing date file names, typed at its prompt, makes
# the date file that the next run reads. Wine has no PowerShell: a stand-in in the board's folder
# gives the date, as PowerShell would write it.
case="the date file command of the cure"
failuresBefore=$failures
board=$scratch/$case/board
fresh_board "$board"
rm "$board/tolvarek.dte"
run "$case" "${emulator[@]}" "$windows"
command=$(sed -n "s/.* in the Command Prompt with today's date: //p" "$scratch/$case/errors" | tr -d '\r')
[ -n "$command" ] || fail "$case: no command:"$'\n'"$(cat "$scratch/$case/errors")"
printf '@echo 12-22-2026\r\n' >"$board/powershell.bat"
(cd "$board" && printf '%s\r\nexit\r\n' "$command" | "${emulator[@]}" cmd >/dev/null 2>&1) ||
  fail "$case: the Command Prompt failed"
rm "$board/powershell.bat"
cmp -s "$board/tolvarek.dte" <(printf '"12-22-2026"\r\n') ||
  fail "$case: the command wrote: $(od -c "$board/tolvarek.dte" 2>&1)"
run "$case" "${emulator[@]}" "$windows"
[ "$(cat "$scratch/$case/status")" = 0 ] ||
  fail "$case: the run after it ended with $(cat "$scratch/$case/status"): $(cat "$scratch/$case/errors")"
passed "it makes a date file in the Command Prompt, and the next run completes"

# held SHARING: the Windows program on a board whose caller log another program holds open; the
# run must end with "Permission denied" (70).
held() {
  case="caller log held open, sharing $1"
  failuresBefore=$failures
  local board=$scratch/$case/board
  fresh_board "$board"
  (cd "$board" && "${emulator[@]}" "$holder" 'work\CALLERS.LOG' "$1" '..\ready' '..\release') &
  local holding=$!
  for ((waited = 0; waited < 500; ++waited)); do
    [ -e "$scratch/$case/ready" ] && break
    sleep 0.02
  done
  [ -e "$scratch/$case/ready" ] || fail "$case: the holder never held the log"
  run "$case" "${emulator[@]}" "$windows"
  touch "$scratch/$case/release"
  wait "$holding" || fail "$case: the holder failed"
  [ "$(cat "$scratch/$case/status")" = 70 ] || fail "$case: status $(cat "$scratch/$case/status")"
  grep -qa $'\r\nPermission denied in line '"$2"' of module TOLVAREK at address ' \
    "$scratch/$case/console" || fail "$case: no Permission denied:"$'\n'"$(cat "$scratch/$case/console")"
  grep -qF "tolvarek: $(windows_path "$board")\\work\\CALLERS.LOG: $3: " "$scratch/$case/errors" ||
    fail "$case: standard error does not name the log:"$'\n'"$(cat "$scratch/$case/errors")"
}

# Held without sharing: not even the first count of its lines can open it; nothing changes but
# the lock file, which the run took before it read the log.
held none 0 "cannot open"
fresh_board "$scratch/locked sample board"
: >"$scratch/locked sample board/work/TOLVAREK.LCK"
[ "$(tree_of "$scratch/$case/board")" = "$(tree_of "$scratch/locked sample board")" ] ||
  fail "$case: the board changed"
passed "status 70, nothing changed"

# Held with reading allowed (a node writing the log): the log is counted and copied, but cannot
# be deleted; it stays as it was, the archive is its whole copy, the date stays for the next run.
held read 441 "cannot delete"
for file in work/CALLERS.LOG tolvarek.dte; do
  cmp -s "examples/board/$file" "$scratch/$case/board/$file" || fail "$case: $file changed"
done
cmp -s examples/board/work/CALLERS.LOG "$scratch/$case/board/work/CALLBACK.LOG" ||
  fail "$case: CALLBACK.LOG is not the whole log"
passed "status 70, the log kept, its whole copy archived, the date kept"

# Every entry of a board with its bytes and when it last changed.
state_of() {
  tree_of "$1"
  (cd "$1" && find . -mindepth 1 -printf '%p %T@\n' | LC_ALL=C sort)
}

# Two Windows runs at once on one board. The first one's console is a pipe that nobody reads yet:
# nothing reaches it before the run holds the board's lock, and its scan of a long log soon fills
# it, so that the run waits there, before it has changed a thing. The second run ends at once
# with 70, touching nothing, not even what other runs left at the scratch names; the first then
# completes as the Linux program does alone.
case="two runs at once"
failuresBefore=$failures
for host in linux windows; do
  board=$scratch/$case/$host/board
  fresh_board "$board"
  for ((copy = 1; copy < 20; ++copy)); do cat examples/board/work/CALLERS.LOG; done >>"$board/work/CALLERS.LOG"
  for leftover in TOLVAREK.\$\$\$ work/CALLBACK.\$\$\$ bulletin/CALLINFO.\$\$\$; do
    echo "left by a run long gone" >"$board/$leftover"
  done
done
run "$case/linux" "$linux"
board=$scratch/$case/windows/board
console=$scratch/$case/console
mkfifo "$console"
# A writer of our own keeps the pipe from ending before the first run opens it.
exec 3<>"$console" 4<"$console"
(cd "$board" &&
  faketime -f "$today" "${emulator[@]}" "$windows" </dev/null >"$console" 2>"$scratch/$case/windows/errors"
  echo $? >"$scratch/$case/windows/status") &
first=$!
timeout 120 dd bs=1 count=1 status=none <&4 >"$scratch/$case/windows/console" ||
  fail "$case: the first run never began its console"
exec 3<&-
before=$(state_of "$board")
mkdir -p "$scratch/$case/second"
(cd "$board" && "${emulator[@]}" "$windows" </dev/null >"$scratch/$case/second/console" \
  2>"$scratch/$case/second/errors") && secondStatus=0 || secondStatus=$?
[ "$secondStatus" = 70 ] || fail "$case: the second run ended with $secondStatus"
[ ! -s "$scratch/$case/second/console" ] || fail "$case: the second run wrote its console"
[ "$(cat "$scratch/$case/second/errors")" = "tolvarek: $(windows_path "$board")\\work\\TOLVAREK.LCK: another run holds the board; this run ends and touches nothing" ] ||
  fail "$case: the second run said:"$'\n'"$(cat "$scratch/$case/second/errors")"
[ "$(state_of "$board")" = "$before" ] || fail "$case: the second run changed the board"
cat <&4 >>"$scratch/$case/windows/console"
exec 4<&-
wait "$first"
same "the exit status" "$scratch/$case/"{linux,windows}/status
as_on_windows "$scratch/$case/linux/console" >"$scratch/$case/linux/console.windows"
same "the first run's console stream" "$scratch/$case/"{linux/console.windows,windows/console}
same_errors
same "the board after the first run" <(tree_of "$scratch/$case/linux/board") <(tree_of "$board")
passed "the second run ended with 70 and changed nothing; the first completed as alone"

exit $((failures > 0))
