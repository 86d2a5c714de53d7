#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack into a directory of its own, for the
# package tests that follow. When a tool is missing it says so in that directory too, so that
# those tests skip with the same message.
# Usage: tests/package_build.sh CPACK CPACK_CONFIG OUTPUT_DIR
set -euo pipefail
cpack=$1
config=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
# CPack's DEB generator needs these two, from the packages named.
for toolAndPackage in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev; do
  if ! command -v "${toolAndPackage%%:*}" >/dev/null; then
    echo "SKIP: ${toolAndPackage%%:*} is not installed (Debian package ${toolAndPackage#*:})" |
      tee "$out/not-built"
    exit 77
  fi
done
"$cpack" -G DEB --config "$config" -B "$out"
