#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack into a directory of its own, for the
# package tests that follow. When a tool is missing it says so in that directory too, so that
# those tests skip with the same message.
# Usage: tests/package_build.sh CPACK CPACK_CONFIG OUTPUT_DIR ARCHITECTURE
set -euo pipefail
cpack=$1
config=$2
out=$3
architecture=$4
rm -rf "$out"
mkdir -p "$out"
skip() {
  echo "SKIP: $*" | tee "$out/not-built"
  exit 77
}
# CPack's DEB generator needs these two, from the packages named.
for toolAndPackage in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev; do
  if ! command -v "${toolAndPackage%%:*}" >/dev/null; then
    skip "${toolAndPackage%%:*} is not installed (Debian package ${toolAndPackage#*:})"
  fi
done
# For another processor dpkg-shlibdeps reads the symbol lists of the libraries of that
# architecture's own packages (scripts/install-test-tools installs them).
if [ "$architecture" != "$(dpkg --print-architecture)" ]; then
  for library in libc6 libgcc-s1 libstdc++6; do
    dpkg-query -W "$library:$architecture" >/dev/null 2>&1 ||
      skip "$library:$architecture is not installed (dpkg --add-architecture $architecture," \
        "then Debian package $library:$architecture)"
  done
fi
"$cpack" -G DEB --config "$config" -B "$out"
