#!/usr/bin/env bash
# The program's command line: offline modes, bad arguments, start-up failure.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local description="$1"; shift
  if "$@"; then echo "ok: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

# --trace: one line per frame from t=0 to the first frame past 158000 ms, in the fixed format.
"$program" --trace --fps 50 >"$work/trace.txt" 2>"$work/trace.err"
check "trace exits 0" test $? -eq 0
check "trace starts at frame 0, t=0, scene 1 at 11000" \
  grep -qx 'frame=0 t=0 scene=1 local=11000 tint=0.000 overlay=1 released=0 music=[a-z]*' \
  <(head -n 1 "$work/trace.txt")
check "trace ends with the first frame past 158000" \
  grep -qE '^frame=7901 t=158020 scene=0 local=- tint=1\.000 overlay=10 released=7 music=' \
  <(tail -n 1 "$work/trace.txt")
check "trace has one line per frame" test "$(wc -l <"$work/trace.txt")" -eq 7902
check "every line has the fields in order" test "$(grep -cvE \
  '^frame=[0-9]+ t=[0-9]+ scene=[0-9] local=([0-9]+|-) tint=[0-9]\.[0-9]{3} overlay=[0-9]+ released=[0-7] music=(playing|stopped|none)$' \
  "$work/trace.txt")" -eq 0
check "the break row clears: scene 0 at 29460" grep -q '^frame=1473 t=29460 scene=0 local=- ' "$work/trace.txt"
check "--until stops after the first frame past it" \
  test "$("$program" --trace --fps 50 --until 1000 | tail -n 1 | cut -d' ' -f2)" = "t=1020"

# --shot writes an 800 x 600 PNG.
"$program" --shot 21360 "$work/f.png"
check "shot exits 0" test $? -eq 0
check "shot is an 800 x 600 PNG" \
  test "$(od -An -tx1 -j16 -N8 "$work/f.png" | tr -d ' \n')" = "0000032000000258"

# Bad arguments: one line naming the argument, exit code 2.
for args in "--bogus" "--fps" "--fps 0 --trace" "--shot abc x.png" "--shot 100" "--record" \
            "--until 5" "--trace --shot 1 x.png"; do
  # shellcheck disable=SC2086
  "$program" $args >"$work/out" 2>"$work/err"
  code=$?
  check "'$args' exits 2" test $code -eq 2
  check "'$args' says one line" test "$(wc -l <"$work/err")" -eq 1
done
check "the error names the argument" grep -q -- '--bogus' <("$program" --bogus 2>&1)

# No usable video driver: the show's message and exit code 1.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver "$program" --window >"$work/out" 2>"$work/err"
check "no video driver exits 1" test $? -eq 1
check "no video driver says Error opening OpenGL!" grep -qx 'Error opening OpenGL!' "$work/err"

check "--help exits 0" "$program" --help >/dev/null
check "--version names the program" grep -q '^quartzmoth ' <("$program" --version)

echo "$failures failed"
[ "$failures" -eq 0 ]
