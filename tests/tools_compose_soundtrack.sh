#!/usr/bin/env bash
# The module tool, built beside the program: it writes the module that is built into the
# program, byte for byte, so the committed module is the score's and every run gives the same.
set -u
program="$1"
tool="$(dirname "$program")/compose_soundtrack"
committed="$(dirname "$0")/../assets/soundtrack.xm"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

"$tool" "$work/soundtrack.xm" >"$work/out.txt" 2>"$work/err.txt"
check "compose_soundtrack exits 0" test $? -eq 0
check "compose_soundtrack says nothing on stderr" test ! -s "$work/err.txt"
check "it reports the module it wrote" grep -q "soundtrack.xm: [0-9]* bytes" "$work/out.txt"
check "the module is the committed one, byte for byte" cmp -s "$work/soundtrack.xm" "$committed"
check "the module stays within 256 KB" test "$(stat -c %s "$work/soundtrack.xm")" -le 262144

finish_checks
