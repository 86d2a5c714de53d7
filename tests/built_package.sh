# shellcheck shell=bash
# Sourced by the package tests. built_package DIR VERSION ARCHITECTURE sets deb to the package
# that tests/package_build.sh made in DIR, and skips the test when that package could not be
# built.
built_package() {
  if [ -f "$1/not-built" ]; then
    cat "$1/not-built"
    exit 77
  fi
  deb=$1/tolvarek_${2}_${3}.deb
  if [ ! -f "$deb" ]; then
    echo "FAIL: no package $deb" >&2
    exit 1
  fi
}

# What file(1) says of a program built for a Debian architecture.
elf_machine() {
  case "$1" in
    amd64) echo x86-64 ;;
    arm64) echo "ARM aarch64" ;;
    armhf) echo "ARM, EABI5" ;;
    s390x) echo "IBM S/390" ;;
    *) echo "$1" ;;
  esac
}
