#!/usr/bin/env bash
# The player's keys while the show plays, in a window on a private X server. Space pauses:
# the picture holds. Paused, Home, Right, Page Up, Page Down and Left seek, and each picture is
# exactly the frame --shot draws at the new time; other keys change nothing. Playing, Page Up
# jumps 30 s on from the time now: from about 122 s it lands in the still stretch of the end
# caption (151.9 to 153 s), whose frames are all alike, so the live picture is exactly the
# --shot frame there. Escape ends the show with exit code 0. First, Ctrl-C while --from
# catches up, its window hidden: the show ends, no window shows. Last, Escape behind a flood of
# seek keys ends the show within a few seconds.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert md5sum  # packages xvfb, xdotool, imagemagick

# The frames --shot writes, before any display is touched: the moments the paused seeks reach.
for ms in 0 5000 35000 120000 152000 152900; do
  SDL_VIDEODRIVER=offscreen "$program" --shot "$ms" "$work/shot$ms.png" ||
    { echo "FAIL: --shot $ms"; exit 1; }
done

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1

running() { kill -0 "$show" 2>/dev/null; }
key() { xdotool key --window "$window" "$@"; }

# A fingerprint of a picture's colour channels: the window now, or a PNG file.
fingerprint() { convert "$1" -alpha off rgb:- | md5sum | cut -d' ' -f1; }
picture() { import -window "$window" "$work/window.png" 2>/dev/null && fingerprint "$work/window.png"; }
# Mean red, green and blue (0..1) of the middle of the letterbox now.
letterboxColour() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -crop 600x300+100+150 +repage \
      -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:
}
# The knot scene's lit yellow wall.
isKnot() { awk '{ exit !($1 > 0.5 && $1 - $3 > 0.2 && $2 - $3 > 0.14) }' <<<"$1"; }

# Waits up to 20 s for the letterbox colour to pass the test; says the colour it saw last.
turnsTo() {
  local colour
  for _ in $(seq 1 40); do
    colour=$(letterboxColour)
    "$1" "$colour" && return 0
    sleep 0.5
  done
  echo "colour: $colour"
  return 1
}
# Waits up to 20 s for the window to show the frame of FILE.
showsFrame() {
  local expected
  expected=$(fingerprint "$1")
  for _ in $(seq 1 40); do
    [ "$(picture)" = "$expected" ] && return 0
    sleep 0.5
  done
  return 1
}
# Waits up to 20 s for two looks half a second apart to agree; prints the picture.
stillPicture() {
  local last now
  last=$(picture)
  for _ in $(seq 1 40); do
    sleep 0.5
    now=$(picture)
    [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last=$now
  done
  return 1
}

# Ctrl-C early in --from's catch-up (start-up and seek take about a second): the show ends
# without its window ever showing (exit code 0, or 130 if the signal came before the toolkit
# took it over).
for delay in 0.1 0.4; do
  # A background job of a script starts with Ctrl-C ignored; the show gets it as from a
  # terminal.
  SDL_AUDIODRIVER=dummy env --default-signal=INT "$program" --window --from 150000 \
    >"$work/show.out" 2>&1 &
  show=$!
  sleep "$delay"
  kill -INT "$show"
  seen=""
  for _ in $(seq 1 100); do
    [ -n "$(show_windows)" ] && seen=yes
    running || break
    sleep 0.05
  done
  if running; then
    check "Ctrl-C ${delay} s into --from ends the show within 5 s" false
    kill "$show"
  fi
  wait "$show"
  code=$?
  show=""
  check "Ctrl-C ${delay} s into --from: exit code 0 or 130 ($code)" test "$code" -eq 0 -o "$code" -eq 130
  check "Ctrl-C ${delay} s into --from: no window showed" test -z "$seen"
done

if ! start_show_window --from 100000; then
  check "--from 100000 shows its window" false
  cat "$work/show.out"
  finish_checks
  exit
fi
sleep 1

check "the knot scene plays" turnsTo isKnot

# Space: the picture holds (once the status line Space shows has gone, after 1.5 s).
key space
sleep 2
held=$(stillPicture)
check "Space holds the picture" test -n "$held"
sleep 1
check "the held picture stays" test "$(picture)" = "$held"

# I shows the information line over the held picture until I again; then the held picture
# is there again, untouched.
differs() { [ "$(picture)" != "$1" ]; }
same() { [ "$(picture)" = "$1" ]; }
waitUntil() { for _ in $(seq 1 40); do "$@" && return 0; sleep 0.5; done; return 1; }
key i
check "I shows the information line" waitUntil differs "$held"
key i
check "I again hides it and leaves the held picture" waitUntil same "$held"

# Paused seeks land on the very frames --shot draws.
key Home
check "Home: the frame at 0 ms" showsFrame "$work/shot0.png"
key Right
check "Right: the frame at 5000 ms" showsFrame "$work/shot5000.png"
key Prior
check "Page Up: the frame at 35000 ms" showsFrame "$work/shot35000.png"
key Next
check "Page Down: the frame at 5000 ms" showsFrame "$work/shot5000.png"
key Left
check "Left: the frame at 0 ms" showsFrame "$work/shot0.png"

# Other keys change nothing.
key a Up Down Return
sleep 1
check "other keys leave the paused picture" test "$(picture)" = "$(fingerprint "$work/shot0.png")"
check "other keys leave the show running" running

# Playing from 120 s for 2.2 s, Page Up, and Space at once to hold what it shows.
key Prior Prior Prior Prior
check "Page Up four times: the frame at 120000 ms" showsFrame "$work/shot120000.png"
check "the end caption's frames are all alike from 152 to 152.9 s" \
  test "$(fingerprint "$work/shot152000.png")" = "$(fingerprint "$work/shot152900.png")"
key space
sleep 2.2
key Prior space
check "playing, Page Up: the end caption's frame" showsFrame "$work/shot152000.png"

# Space again: the show plays on, into the fade to black.
key space
sleep 2
check "Space plays on" test "$(picture)" != "$(fingerprint "$work/shot152000.png")"

key Escape
for _ in $(seq 1 50); do running || break; sleep 0.1; done
if running; then
  check "Escape ends the show within 5 s" false
else
  wait "$show"
  check "Escape ends the show with exit code 0" test $? -eq 0
  show=""
fi

# A flood of seek keys, 400 presses 4 ms apart, then Escape: the keys queued during a seek make
# one seek, and the Escape behind them ends the show within 3 s, in the middle of a seek or not.
for flood in Prior Left; do
  if ! start_show_window --from 60000; then
    check "--from 60000 shows its window" false
    cat "$work/show.out"
    stop_process "$show"  # a show left running would take the next one's keys
    show=""
    continue
  fi
  sleep 1
  key --repeat 400 --delay 4 "$flood"
  key Escape
  pressed=$(date +%s%N)
  while running && [ $(($(date +%s%N) - pressed)) -lt 10000000000 ]; do sleep 0.05; done
  took=$((($(date +%s%N) - pressed) / 1000000))
  check "400 x $flood, then Escape: the show ends within 3 s ($took ms)" test "$took" -le 3000
  if running; then
    kill "$show"
    wait "$show"
  else
    wait "$show"
    check "400 x $flood, then Escape: exit code 0" test $? -eq 0
  fi
  show=""
done

finish_checks
