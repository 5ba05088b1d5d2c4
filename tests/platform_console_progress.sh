#!/usr/bin/env bash
# The progress of a --record: plain lines for a log, a redrawn bar on a terminal.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# Standard error into a file: a line at the start and one a tenth, each ended, no redraws.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --record "$work/log/" --fps 1 2>"$work/log.err"
check "the logged record exits 0" test $? -eq 0
check "the log has no carriage returns" test "$(tr -cd '\r' <"$work/log.err" | wc -c)" -eq 0
grep -E '^quartzmoth: [0-9]+% frame ' "$work/log.err" | sed -E 's/,.*//' >"$work/lines"
printf 'quartzmoth: %s\n' "0% frame 1/160" "10% frame 17/160" "20% frame 33/160" \
  "30% frame 49/160" "40% frame 65/160" "50% frame 81/160" "60% frame 97/160" \
  "70% frame 113/160" "80% frame 129/160" "90% frame 145/160" "100% frame 160/160" \
  >"$work/expected"
check "a line at the start, then one a tenth up to 100%" diff "$work/expected" "$work/lines"
check "the lines between tell the time left" \
  grep -qE '^quartzmoth: 50% frame 81/160, [0-9]+:[0-9]{2} left$' "$work/log.err"

# On a terminal (script gives the program one): the bar redraws itself as before.
if command -v script >/dev/null; then
  env -u DISPLAY -u WAYLAND_DISPLAY script -qec \
    "'$program' --record '$work/tty/' --fps 1" "$work/tty.log" >/dev/null </dev/null
  check "the record on a terminal exits 0" test $? -eq 0
  check "on a terminal the bar is redrawn in place" \
    test "$(tr -cd '\r' <"$work/tty.log" | wc -c)" -ge 10
  check "on a terminal the bar ends at 100%" \
    grep -qE '\[#{40}\] 100% frame 160/160' "$work/tty.log"
  check "on a terminal no plain progress line is written" \
    test "$(grep -c '^quartzmoth: [0-9]*% frame' "$work/tty.log")" -eq 0
else
  echo "FAIL: script (util-linux) is needed to give the program a terminal"
  failures=$((failures + 1))
fi
finish_checks
