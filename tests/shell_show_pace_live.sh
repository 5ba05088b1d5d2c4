#!/usr/bin/env bash
# Live play running free on a display without vsync (a private Xvfb, --no-vsync): the
# greetings line crossing the top bar stands in each screenshot where the fixed step puts it
# for the demo time of the frame on screen, the time the program notes for each frame it
# presents (QUARTZMOTH_FRAME_TIMES), not the wall clock, which a busy machine skews. The show
# is paused with Space for each screenshot, so the frame on screen is the last one noted;
# its caption must be where --shot at that time at 1000 frames a second draws it (to a
# pixel) and within one step (0.008 of the width, 6.4 pixels, found to the nearest pixel)
# of --shot at 60.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert  # packages xvfb, xdotool, imagemagick

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1

# The left edge of the greetings line in the bar above the picture, in pixels; empty when
# none of it shows or its start lies beyond the left edge.
greetingsLeft() {
  convert "$1" -crop 800x64+0+28 +repage -colorspace gray -threshold 50% -format '%@' info: \
    2>/dev/null | sed -n 's/^[1-9][0-9]*x[0-9]*+\([1-9][0-9]*\)+.*/\1/p'
}

# Lines in the frame times file now.
framesNoted() { wc -l <"$work/times" 2>/dev/null || echo 0; }

QUARTZMOTH_FRAME_TIMES="$work/times" SDL_AUDIODRIVER=dummy \
  "$program" --window --no-vsync --size 800x600 --from 99500 >"$work/show.out" 2>&1 &
show=$!
check "the show's window appears" find_show_window 120
[ -n "$window" ] || { cat "$work/show.out"; finish_checks; exit 1; }

# Five screenshots a quarter of a second of the show apart, each of a paused frame, with the
# demo time noted for it; compared once the show has ended.
for round in 1 2 3 4 5; do
  sleep 0.25
  xdotool key --window "$window" space  # pause: the frame on screen stays, no new ones
  # Paused once no frame is noted for half a second.
  before=-1
  for _ in $(seq 1 40); do
    now="$(framesNoted)"
    [ "$now" = "$before" ] && [ "$now" -gt 0 ] && break
    before="$now"
    sleep 0.5
  done
  tail -n 1 "$work/times" >"$work/ms$round"
  import -window "$window" "$work/screen$round.png" 2>/dev/null
  xdotool key --window "$window" space  # and on
done

xdotool key --window "$window" Escape
for _ in $(seq 1 40); do kill -0 "$show" 2>/dev/null || break; sleep 0.5; done
wait "$show"
check "Escape ends it with exit code 0" test $? -eq 0
show=""

distance() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; print d < 0 ? -d : d }'; }
compared=0
for round in 1 2 3 4 5; do
  ms="$(cat "$work/ms$round")"
  live="$(greetingsLeft "$work/screen$round.png")"
  [ -n "$live" ] || continue
  "$program" --shot "$ms" "$work/exact.png" --fps 1000
  "$program" --shot "$ms" "$work/at60.png"
  exact="$(greetingsLeft "$work/exact.png")"
  at60="$(greetingsLeft "$work/at60.png")"
  check "frame at $ms ms: the caption at $live, as --shot at 1000 fps ($exact)" \
    at_most "$(distance "$live" "${exact:-9999}")" 1
  # A step moves the caption 6.4 pixels, and each of the two edges is found to the nearest
  # pixel: two places a whole step apart can measure 7 pixels apart.
  check "frame at $ms ms: within a step of --shot at 60 ($at60)" \
    at_most "$(distance "$live" "${at60:-9999}")" 7.4
  compared=$((compared + 1))
done
check "at least two screenshots caught the caption ($compared)" test $compared -ge 2
finish_checks
