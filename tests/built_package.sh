# shellcheck shell=bash
# Sourced by the package tests. built_package DIR VERSION sets deb to the package that
# tests/package_build.sh made in DIR, and skips the test when that package could not be built.
built_package() {
  if [ -f "$1/not-built" ]; then
    cat "$1/not-built"
    exit 77
  fi
  deb=$1/tolvarek_${2}_$(dpkg --print-architecture).deb
  if [ ! -f "$deb" ]; then
    echo "FAIL: no package $deb" >&2
    exit 1
  fi
}
