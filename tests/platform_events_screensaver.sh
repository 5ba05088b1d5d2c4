#!/usr/bin/env bash
# --screensaver on a private X server: fullscreen and silent (SDL's disk audio driver writes
# what the device would play); a move of the pointer by a pixel or two leaves it running,
# while a longer move, a click or any key ends it with exit 0; with --volume it sounds.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo od

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 1024x768x24 || exit 1
audio="$work/audio.raw"
bytes() { stat -c %s "$audio" 2>/dev/null || echo 0; }
heard() { od -An -v -td2 -w2 "$audio" 2>/dev/null | grep -qv '^ *0$'; }
silent() { [ -s "$audio" ] && ! heard; }
second=$((44100 * 4))  # bytes of one second of 16-bit stereo

# Starts the screen saver with the arguments given; sets window, or fails.
start() {
  rm -f "$audio"
  xdotool mousemove 500 400
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$program" --screensaver "$@" \
    >/dev/null 2>"$work/err" &
  show=$!
  find_show_window
}
# Waits (up to 60 s) until the audio file has grown by $1 seconds from now.
playFor() {
  local from tries=600
  from=$(bytes)
  while [ "$(bytes)" -lt $((from + $1 * second)) ] && [ $tries -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
}
# Whether the show ends (within 10 s) with exit code 0.
endsWell() { await_show_end 10; }

check "the screen saver's window appears" start
check "it fills the screen" test "$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')" = 1024x768
playFor 2
xdotool mousemove_relative 2 1
playFor 2
check "a move of a pixel or two leaves it running" kill -0 "$show"
check "it plays silently" silent
xdotool mousemove_relative 40 30
check "a longer move ends it with exit 0" endsWell

check "started again" start
playFor 1
xdotool click 1
check "a click ends it with exit 0" endsWell

check "started again, with --volume 50" start --volume 50
for _ in $(seq 1 300); do heard && break; sleep 0.1; done
check "with --volume it sounds" heard
xdotool key --window "$window" a
check "a key ends it with exit 0" endsWell
check "nothing said on stderr" test ! -s "$work/err"
finish_checks
