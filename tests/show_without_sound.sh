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
failures=0
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code, expected 0"; failures=$((failures + 1)); }
expected=$'Error upon initialization!\nError while start playing!'
[ "$(cat "$err")" = "$expected" ] ||
  { echo "FAIL: messages were:"; cat "$err"; failures=$((failures + 1)); }
echo "$((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
