#!/usr/bin/env bash
# lintian finds no error in the Debian package that CPack built. Its warnings and notes are
# printed for the record.
# Usage: tests/lintian_test.sh PACKAGE_DIR VERSION
set -euo pipefail
# shellcheck source=tests/built_package.sh
source "$(dirname "$0")/built_package.sh"
built_package "$1" "$2"
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (Debian package lintian)"
  exit 77
fi
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"
