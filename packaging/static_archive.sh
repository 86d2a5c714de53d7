#!/usr/bin/env bash
# Makes the archive of a static build, the same bytes from the same files wherever and whenever
# it runs: one folder, named as the archive, holding the program (stripped) and the documents;
# its members sorted by name, owned by root, with fixed modes and every time stamp
# SOURCE_DATE_EPOCH (the time of the commit in a release; the time of the run when it is unset),
# in the plain ustar format, compressed by gzip without a name or time.
# Usage: packaging/static_archive.sh ARCHIVE.tar.gz STRIP PROGRAM DOCUMENT...
set -euo pipefail
archive=$1
strip=$2
program=$3
shift 3
folder=$(basename "$archive" .tar.gz)
stage=$(mktemp -d "${TMPDIR:-/tmp}/tolvarek-archive.XXXXXX")
trap 'rm -rf "$stage"' EXIT

install -d -m 755 "$stage/$folder"
"$strip" -o "$stage/$folder/tolvarek" "$program"
chmod 755 "$stage/$folder/tolvarek"
install -m 644 "$@" "$stage/$folder/"
tar --create --format=ustar --sort=name --owner=0 --group=0 --numeric-owner \
  --mtime="@${SOURCE_DATE_EPOCH:-$(date +%s)}" --directory="$stage" "$folder" |
  gzip -9n >"$archive.part"
mv "$archive.part" "$archive"
