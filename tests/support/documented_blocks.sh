# Blocks that README.md and the manual page show for the sysop to copy, as the sysop copies them.
# Sourced by the tests that run or check them.

# The fenced block of README.md right after its Nth comment line (1 for the first) that holds the
# marker text.
readme_block() {
  local readme=$1 marker=$2 number=$3
  awk -v marker="$marker" -v number="$number" '
    index($0, "<!--") == 1 && index($0, marker) { seen++; next }
    seen == number && !inside && /^```/ { inside = 1; next }
    inside && /^```/ { exit }
    inside { print }
  ' "$readme"
}

# The lines between the manual page source's comment naming the block and the .fi that ends it,
# with groff's escapes turned back into the characters they print.
manual_block() {
  local page=$1 name=$2
  awk -v name="$name" '
    index($0, ".\\\" " name) == 1 { found = 1; next }
    found && $0 == ".nf" { inside = 1; next }
    inside && $0 == ".fi" { exit }
    inside { print }
  ' "$page" | sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\%//g' -e 's/\\e/\\/g'
}
