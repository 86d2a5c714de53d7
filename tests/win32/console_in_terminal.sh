#!/usr/bin/env bash
# Under Wine a program has a console only when it is started in a terminal: in tmux (80x25, a
# server of its own), the unit tests that need a console run and pass, none skipped; the program
# runs the sample board to the end in the console; at "Hit any key to return to system" a cursor
# key ends the run, as any key does; Ctrl-C there ends it with status 130; --setup asks in the
# console, where a board name typed with characters beyond ASCII is refused or written in code
# page 437, and Enter keeps a value.
# Usage, from the source directory:
#   tests/win32/console_in_terminal.sh TESTS PROGRAM EMULATOR...
set -euo pipefail
tests=$(realpath "$1")
program=$(realpath "$2")
shift 2
emulator=("$@")

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed (Debian package tmux): it gives Wine a terminal"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-console.XXXXXX")
socket=tolvarek-console-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
failures=0

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

# start NAME DIRECTORY WORD...: the words in a window of their own, the exit status into
# $scratch/NAME.status when they end.
start() {
  local name=$1 directory=$2
  shift 2
  printf '%q ' "$@" >"$scratch/$name.command"
  printf '; echo $? >%q\n' "$scratch/$name.status" >>"$scratch/$name.command"
  tmux -L "$socket" -f /dev/null new-session -d -s "$name" -x 80 -y 25 -c "$directory" \
    "bash $(printf '%q' "$scratch/$name.command"); sleep 60"
}

# await NAME SECONDS: whether the window's words ended within the time.
await() {
  for ((waited = 0; waited < $2 * 20; ++waited)); do
    [ -e "$scratch/$1.status" ] && return 0
    sleep 0.05
  done
  return 1
}

# await_text NAME TEXT: whether the window shows the text within ten seconds.
await_text() {
  for ((waited = 0; waited < 200; ++waited)); do
    tmux -L "$socket" capture-pane -p -t "$1" | grep -qF "$2" && return 0
    sleep 0.05
  done
  return 1
}

status_of() { cat "$scratch/$1.status"; }

board() {
  mkdir -p "$scratch/$1"
  cp -R examples/board/. "$scratch/$1/"
}

# (A Windows program takes a path that begins with a slash as one on its current drive.)
start units "$scratch" "${emulator[@]}" "$tests" '--gtest_filter=*InAConsole.*' \
  --gtest_output=xml:units.xml
if ! await units 60; then
  fail "the console's unit tests did not end"
elif [ "$(status_of units)" != 0 ] || ! grep -q 'failures="0"' "$scratch/units.xml"; then
  fail "the console's unit tests failed:"$'\n'"$(cat "$scratch/units.xml" 2>/dev/null)"
elif grep -q 'result="skipped"' "$scratch/units.xml" || ! grep -q 'tests="[1-9]' "$scratch/units.xml"; then
  fail "the console's unit tests did not run:"$'\n'"$(cat "$scratch/units.xml")"
else
  echo "the unit tests that need a console pass in one"
fi

board whole
start whole "$scratch/whole" "${emulator[@]}" "$program"
if ! await whole 30 || [ "$(status_of whole)" != 0 ] || [ -e "$scratch/whole/work/CALLERS.LOG" ]; then
  fail "the sample board in the console: $(status_of whole 2>/dev/null)"
else
  echo "the sample board runs to the end in the console"
fi

# Four settings of five: the report of the untrapped error waits for a key on a console.
for ending in cursor-key ctrl-c; do
  board "$ending"
  printf '"Harbour Lights"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n' >"$scratch/$ending/tolvarek.def"
  start "$ending" "$scratch/$ending" "${emulator[@]}" "$program"
  if ! await_text "$ending" "Hit any key to return to system"; then
    fail "$ending: no key wait:"$'\n'"$(tmux -L "$socket" capture-pane -p -t "$ending")"
    continue
  fi
  sleep 0.5  # the short pause before the wait, whose keys are discarded
  if [ "$ending" = cursor-key ]; then
    tmux -L "$socket" send-keys -t "$ending" Right
    expected=62
  else
    tmux -L "$socket" send-keys -t "$ending" C-c
    expected=130
  fi
  if ! await "$ending" 10; then
    fail "$ending: the run did not end"
  elif [ "$(status_of "$ending")" != "$expected" ]; then
    fail "$ending: status $(status_of "$ending"), not $expected"
  else
    echo "$ending at the key wait: status $expected"
  fi
done

# answer NAME QUESTION ANSWER: waits for the question, then types the answer and Enter.
answer() {
  if ! await_text "$1" "$2"; then
    fail "setup: no question $2:"$'\n'"$(tmux -L "$socket" capture-pane -p -t "$1")"
    return 1
  fi
  [ -z "$3" ] || tmux -L "$socket" send-keys -t "$1" -l "$3"
  tmux -L "$socket" send-keys -t "$1" Enter
}

# Wine's console reads the terminal it runs in by the locale's character set: UTF-8 here, as the
# terminal sends it.
board setup
start setup "$scratch/setup" env LANG=C.UTF-8 "${emulator[@]}" "$program" --setup
answer setup "BoardName, the board's name in the bulletins [Harbour Lights, Portsmouth]:" \
  $'Caf\303\251 \342\202\254' &&
  await_text setup $'Refused: BoardName Caf\303\251 \342\202\254 holds \342\202\254 (U+20AC)' &&
  answer setup "Portsmouth]:" $'Caf\303\251 \303\234ber' &&
  answer setup "NodeNumber, shown after it [01]:" "" &&
  answer setup "BulletinBase, the folder and base name of the bulletins" "" &&
  answer setup "WorkDir, the folder that holds CALLERS.LOG [c:\\work]:" "" &&
  answer setup "it [0]:" "2" || true
if ! await setup 30 || [ "$(status_of setup)" != 0 ]; then
  fail "setup in the console: $(status_of setup 2>/dev/null)"$'\n'"$(tmux -L "$socket" capture-pane -p -t setup)"
elif ! cmp -s "$scratch/setup/tolvarek.def" \
  <(printf 'Caf\202 \232ber\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n2\r\n'); then
  fail "setup in the console wrote: $(od -c "$scratch/setup/tolvarek.def")"
else
  echo "setup asks in the console, and writes a name typed beyond ASCII in code page 437"
fi

exit $((failures > 0))
