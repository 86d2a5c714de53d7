#!/usr/bin/env bash
# The manual page formats without a single warning, both as groff checks it for print and as
# man(1) formats it for a terminal.
# Usage: tests/manual_page_test.sh PAGE
set -euo pipefail
page=$1
if ! command -v groff >/dev/null; then
  echo "SKIP: groff is not installed (Debian package groff-base)"
  exit 77
fi
for device in ps utf8; do
  warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1)
  if [ -n "$warnings" ]; then
    printf 'FAIL: groff -man -ww -z -T%s %s warns:\n%s\n' "$device" "$page" "$warnings" >&2
    exit 1
  fi
done
echo "$page formats without warnings"
