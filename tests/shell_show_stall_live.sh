#!/usr/bin/env bash
# Live play stopped for a while (SIGSTOP, as Ctrl-Z does, then SIGCONT, as fg does), in a
# window on a private X server: the music's thread stood still with the program, so the
# picture goes on where it stood, with the music, instead of running ahead of it by the
# time it was stopped. Each frame's demo time comes from QUARTZMOTH_FRAME_TIMES.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool  # packages xvfb, xdotool

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1
stopped=5  # seconds

# Waits (up to a minute) for the frame times to hold at least LINES lines.
awaitFrames() {
  for _ in $(seq 1 120); do
    [ "$(wc -l <"$work/times")" -ge "$1" ] && return 0
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}

: >"$work/times"
SDL_AUDIODRIVER=dummy QUARTZMOTH_FRAME_TIMES="$work/times" "$program" --window \
  >"$work/out" 2>&1 &
show=$!
check "the show draws its first frames" awaitFrames 30
kill -STOP "$show"
sleep 0.5  # a frame being written when the stop came is written by now
before=$(wc -l <"$work/times")
sleep "$stopped"
kill -CONT "$show"
check "the show draws on after it is continued" awaitFrames $((before + 30))
# The largest step of demo time from one frame to the next around the stop.
jump=$(awk -v from="$before" 'NR >= from - 5 && NR <= from + 25 {
  if (NR > from - 5 && $1 - last > most) most = $1 - last; last = $1 } END { print most }' \
  "$work/times")
echo "the largest step of demo time between frames around the stop: $jump ms"
check "the picture does not run ahead by the $stopped s it was stopped" test "$jump" -lt 2000
find_show_window
escape_show 30
code=$?
check "Escape ends it with exit code 0 (was $code)" test "$code" -eq 0
finish_checks
