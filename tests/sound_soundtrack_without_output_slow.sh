#!/usr/bin/env bash
# Live, on a machine whose sound output cannot open: both of the player's messages, then the
# whole show plays silently in real time (about 158 s) and the program exits 0.
set -u
program="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver \
  timeout 400 "$program" --window 2>"$err"
code=$?
source "$(dirname "$0")/support/checks.sh"
check "exits 0 (was $code)" test "$code" -eq 0
check "says both of the player's messages, and nothing else" \
  test "$(cat "$err")" = $'Error upon initialization!\nError while start playing!'
echo "its standard error:"; cat "$err"
finish_checks
