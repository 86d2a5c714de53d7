#!/usr/bin/env bash
# The Windows steps of README.md, which no test can run here (PowerShell and the Task Scheduler),
# stand the same in the manual page (the Command Prompt's line for the date file is also the one
# the Windows program names), which the Windows ZIP carries as tolvarek.txt, name the folder that
# the ZIP of this version unpacks to, and give the rights of the folder that the nightly run's web
# page is written in.
# Usage, from the source directory: tests/readme_windows_test.sh VERSION
set -euo pipefail
version=$1
source tests/support/documented_blocks.sh

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

for step in "makes the date file on Windows:date file on Windows" \
            "makes the date file in the Command Prompt:date file in the Command Prompt" \
            "converts settings.txt on Windows:settings conversion on Windows" \
            "is nightly.ps1:nightly.ps1" "gives the web folder's rights:web folder's rights" \
            "makes the scheduled task:scheduled task"; do
  marker=${step%%:*}
  name=${step#*:}
  block=$(readme_block README.md "$marker" 1)
  [ -n "$block" ] || fail "no block in README.md that $marker"
  [ "$(manual_block doc/tolvarek.1.in "$name")" = "$block" ] ||
    fail "the manual page's $name differs from the README's"
done

# The Command Prompt's line is the one that a run on Windows names when it finds no date file.
readme_block README.md "makes the date file in the Command Prompt" 1 |
  grep -qxFf - <(grep -o 'R"cmd(.*)cmd"' src/platform/win32/win32_host_terms.cpp | sed 's/^R"cmd(//; s/)cmd"$//') ||
  fail "the README's Command Prompt line is not the one the Windows program names"

folder="tolvarek-$version-win64"
if grep -on 'tolvarek-[0-9][0-9.]*-win64' README.md | grep -v ":$folder\$"; then
  fail "README.md names a ZIP or its folder of another version than $version"
fi
readme_block README.md "is nightly.ps1" 1 | grep -qF "C:\\Tools\\$folder\\tolvarek.exe" ||
  fail "nightly.ps1 does not run C:\\Tools\\$folder\\tolvarek.exe, where the README unzips it"
web_folder=$(readme_block README.md "is nightly.ps1" 1 | sed -n 's/.* --html \(.*\)\\[^\\]* <NUL.*/\1/p')
[ -n "$web_folder" ] && readme_block README.md "gives the web folder's rights" 1 |
  grep -qF "icacls $web_folder /grant " ||
  fail "the web folder's rights are not given on the folder of nightly.ps1's page, '$web_folder'"
readme_block README.md "makes the scheduled task" 1 | grep -qF 'D:\BBS\nightly.ps1' ||
  fail "the scheduled task does not run D:\\BBS\\nightly.ps1, where the README keeps it"
echo "the README's Windows steps stand the same in the manual page and name the $folder folder"
