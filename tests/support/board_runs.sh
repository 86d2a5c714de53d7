# shellcheck shell=bash
# Sourced by the tests that compare another build's program with the build for this machine on
# copies of one board. The sourcing script sets `native` (the build for this machine) and
# `run_under` (the words both programs are started under); sourcing skips the test when there is
# no such build, and makes the folder `scratch` for the runs, removed at the end.

if [ ! -x "$native/tolvarek" ] || [ ! -x "$native/make_caller_log" ]; then
  echo "SKIP: no build for this machine in $native to compare with" \
    "(cmake --workflow --preset default makes it)"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-board-runs.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# Runs a program command in a copy of the board $1 with the log $2 (the board's own when empty),
# into the folder $3: the board afterwards, its console stream in $3.console and, unless 0, its
# exit status in $3.status.
run_on_board() {
  local board=$1 log=$2 into=$3
  shift 3
  rm -rf "$into" "$into.console" "$into.status"
  mkdir -p "$into"
  cp -R "$board/." "$into/"
  [ -z "$log" ] || cp "$log" "$into/work/CALLERS.LOG"
  (cd "$into" && "${run_under[@]}" "$@" </dev/null >"$into.console" 2>&1) || echo "$?" >"$into.status"
}

# run_both NAME BOARD LOG COMMAND...: the native program, then COMMAND, each on its own copy.
run_both() {
  local name=$1 board=$2 log=$3
  shift 3
  run_on_board "$board" "$log" "$scratch/$name.native" "$native/tolvarek"
  run_on_board "$board" "$log" "$scratch/$name.other" "$@"
}

# The console stream, the exit status and the files of the two runs NAME are the same bytes, and
# the native run wrote its bulletins.
same_runs() {
  local name=$1 file
  for file in .console .status /tolvarek.dte /bulletin/CALLINFO.CLR /bulletin/CALLINFO.BBS \
              /work/CALLBACK.LOG /work/CALLERS.LOG; do
    local mine=$scratch/$name.native$file theirs=$scratch/$name.other$file
    if [ -e "$mine" ] || [ -e "$theirs" ]; then
      cmp "$mine" "$theirs" || fail "$name: ${file#/} differs from the native build's"
    fi
  done
  [ -s "$scratch/$name.native/bulletin/CALLINFO.BBS" ] || fail "$name: the run wrote no bulletin"
}
