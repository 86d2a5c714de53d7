#!/usr/bin/env bash
# The systemd service and timer of README.md pass systemd-analyze verify, the service names no
# output file in a directory that only its LogsDirectory= makes (systemd opens such a file before
# it makes the directory), and the manual page shows the same units.
# Usage, from the source directory: tests/readme_systemd_test.sh
set -euo pipefail
source tests/support/documented_blocks.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-units.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

marker="checked with systemd-analyze verify"
readme_block README.md "$marker" 1 >"$scratch/tolvarek.service"
readme_block README.md "$marker" 2 >"$scratch/tolvarek.timer"
for unit in service timer; do
  grep -q '^\[Unit\]$' "$scratch/tolvarek.$unit" || fail "no tolvarek.$unit block in README.md"
  [ "$(manual_block doc/tolvarek.1.in "tolvarek.$unit")" = "$(cat "$scratch/tolvarek.$unit")" ] ||
    fail "the manual page's tolvarek.$unit differs from the README's"
done

while IFS= read -r directory; do
  if grep -E "^Standard(Output|Error)=.*/var/log/$directory(/|$)" "$scratch/tolvarek.service"; then
    fail "an output file in /var/log/$directory, which only LogsDirectory= makes"
  fi
done < <(sed -n 's/^LogsDirectory=//p' "$scratch/tolvarek.service" | tr ' ' '\n')

if ! command -v systemd-analyze >/dev/null; then
  echo "SKIP: systemd-analyze is not installed (Debian package systemd)"
  exit 77
fi
(cd "$scratch" && systemd-analyze verify ./tolvarek.service ./tolvarek.timer) ||
  fail "systemd-analyze verify refuses the README's units"
echo "the README's systemd units pass systemd-analyze verify"
