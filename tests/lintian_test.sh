#!/usr/bin/env bash
# lintian finds no error and no warning in the Debian package that CPack built. Its notes are
# printed for the record.
# Usage: tests/lintian_test.sh PACKAGE_DIR VERSION ARCHITECTURE
set -euo pipefail
# shellcheck source=tests/built_package.sh
source "$(dirname "$0")/built_package.sh"
built_package "$1" "$2" "$3"
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (Debian package lintian)"
  exit 77
fi
# lintian leaves files of its own in the folder for temporary files at every run: it is given a
# folder of its own, removed afterwards.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-lintian.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"
