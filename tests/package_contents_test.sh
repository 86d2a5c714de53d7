#!/usr/bin/env bash
# The Debian package that CPack built holds the program, its manual page and the documents where
# Debian keeps them, all owned by root, and its control fields say what the package is, and the
# README what it depends on.
# Usage: tests/package_contents_test.sh PACKAGE_DIR VERSION ARCHITECTURE
set -euo pipefail
out=$1
version=$2
architecture=$3

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# shellcheck source=tests/built_package.sh
source "$(dirname "$0")/built_package.sh"
built_package "$out" "$version" "$architecture"

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/tolvarek ./usr/share/man/man1/tolvarek.1.gz \
            ./usr/share/doc/tolvarek/copyright ./usr/share/doc/tolvarek/changelog.gz \
            ./usr/share/doc/tolvarek/README.md ./usr/share/doc/tolvarek/LICENSE; do
  grep -qE " $path\$" <<<"$contents" || fail "$path is not in the package:"$'\n'"$contents"
done
notRoot=$(awk '$2 != "root/root"' <<<"$contents")
[ -z "$notRoot" ] || fail "entries not owned by root:"$'\n'"$notRoot"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tolvarek ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$architecture" ] ||
  fail "Architecture: $(field Architecture), not $architecture"
[ "$(field Maintainer)" = "TOLVAREK developers <tolvarek@example.org>" ] ||
  fail "Maintainer: $(field Maintainer)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ "$(field Description | head -1)" = "Caller information bulletins for Wendmore boards" ] ||
  fail "Description: $(field Description | head -1)"
# dpkg-shlibdeps found what the program links against, and the README, which tells from these
# the releases a package installs on, names them as they are.
depends=$(field Depends)
for library in libc6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends: $depends has no $library"
  needs=$(sed -n "s/^\(.*, \)\{0,1\}\($library (>= [^)]*)\).*/\2/p" <<<"$depends")
  [ -n "$needs" ] && grep -qF "\`$needs\`" README.md ||
    fail "README.md does not say that the package needs $needs"
done
# Only the packages of the architecture itself, never a cross compiler's copies of them.
[[ "$depends" != *-cross* && "$depends" != *:* ]] || fail "Depends: $depends"
# The program is the one built for the architecture.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tolvarek >"$out/tolvarek.unpacked"
file "$out/tolvarek.unpacked" | grep -qF "$(elf_machine "$architecture")" ||
  fail "usr/bin/tolvarek is not for $architecture: $(file -b "$out/tolvarek.unpacked")"

echo "$deb holds the program and its manual page; Depends: $depends"
