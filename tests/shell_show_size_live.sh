#!/usr/bin/env bash
# The show drawn at the window's own pixels, on a private X server with a 2560 x 1440 screen.
# Fullscreen there, the picture (1920 x 1440 between bars of 320) has the fine detail of a
# --shot at that size, far more than the 800 x 600 --shot stretched to it. A window that is
# made larger while the show stands paused is drawn anew at its new size: once the new size
# has settled, its picture has the detail of a --shot at that size, and the show plays on.
#
# Detail: the mean difference between a picture and itself blurred by one pixel (0..1). It
# changes as the show moves (the knot scene's tiled wall by a tenth within half a second, by
# a third in the seconds after), so each live picture is one frame of a known demo time: the
# show is paused and sought to the moment on the dot with the seek keys, and each screenshot
# waits for the program's note that the frame is on screen (QUARTZMOTH_FRAME_TIMES), never
# for the wall clock, which a busy machine skews. The bottom rows, where a seek or pause
# shows the status line, are left out of every measure.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert  # packages xvfb, xdotool, imagemagick

moment=100000  # the knot scene: Home, Page Up three times and Right twice
band=48  # bottom rows left out: the status line's 36, its margin of 8, and some
detail() {  # detail FILE [CROP]: of the whole picture, or of WxH+X+Y of it
  convert "$1" ${2:+-crop "$2" +repage} -alpha off -colorspace gray \
    \( +clone -blur 0x1 \) -compose difference -composite -format '%[fx:mean]' info:
}
# Whether a is at least factor times b.
atLeast() { awk -v a="$1" -v f="$2" -v b="$3" 'BEGIN { exit !(a >= f * b) }'; }

# The references, drawn offline, above the bottom band: the moment at each size the show is
# seen at, and at 800 x 600 stretched to it.
SDL_VIDEODRIVER=offscreen "$program" --shot "$moment" "$work/small.png" ||
  { echo "FAIL: --shot $moment"; exit 1; }
for size in 1920x1440 1600x1200; do
  SDL_VIDEODRIVER=offscreen "$program" --shot "$moment" "$work/large$size.png" --size "$size" ||
    { echo "FAIL: --shot $moment --size $size"; exit 1; }
  convert "$work/small.png" -resize "$size!" "$work/stretched$size.png"
  crop="${size%x*}x$((${size#*x} - band))+0+0"
  declare "large$size=$(detail "$work/large$size.png" "$crop")"
  declare "stretched$size=$(detail "$work/stretched$size.png" "$crop")"
done
echo "detail at 1920x1440: --shot $large1920x1440, 800x600 stretched $stretched1920x1440"
echo "detail at 1600x1200: --shot $large1600x1200, 800x600 stretched $stretched1600x1200"

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 2560x1440x24 || exit 1

# How many frames at the moment the program has noted as on screen.
framesAtMoment() { grep -cx "$moment" "$work/times"; }
# Waits (up to two minutes) until the program has noted COUNT frames at the moment, or the
# show has gone.
waitForFramesAtMoment() {
  for _ in $(seq 1 240); do
    [ "$(framesAtMoment)" -ge "$1" ] && return 0
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
# Starts the show a second past the moment (so no frame it plays lands on the moment), waits
# (up to a minute) for its window, then pauses it and seeks it to the moment: the frame the
# paused show draws there is noted once it is on screen.
startAtMoment() {
  : >"$work/times"
  QUARTZMOTH_FRAME_TIMES="$work/times" SDL_AUDIODRIVER=dummy \
    "$program" --from "$((moment + 1000))" "$@" >"$work/show.out" 2>&1 &
  show=$!
  find_show_window || return 1
  xdotool key --window "$window" space Home Prior Prior Prior Right Right
  waitForFramesAtMoment 1
}
endShow() {
  xdotool key --window "$window" Escape
  wait "$show"
  local code=$?
  show=""
  return $code
}
# shoot WHAT: a screenshot of root, the screen, or else of the show's window, into
# screen.png; import waits for good on a window that has gone, so the show must be there.
shoot() {
  local what="$1"
  [ "$what" = root ] || what="$window"
  kill -0 "$show" 2>/dev/null &&
    timeout 60 import -window "$what" "$work/screen.png" 2>/dev/null
}

# 1. Fullscreen on the large screen, paused at the moment: the picture between the bars.
check "the fullscreen show starts and stands paused at the moment" startAtMoment
shoot root
live=$(detail "$work/screen.png" "1920x$((1440 - band))+320+0")
bars=$(convert "$work/screen.png" -crop 320x1440+0+0 +repage -format '%[fx:maxima]' info:)
echo "detail live fullscreen: $live"
check "the bars beside the fullscreen picture are black" test "$bars" = 0
check "the fullscreen picture has the detail of a large --shot" \
  atLeast "$live" 0.85 "$large1920x1440"
check "the fullscreen picture has far more detail than 800 x 600 stretched" \
  atLeast "$live" 1.4 "$stretched1920x1440"
check "Escape ends the fullscreen show (exit 0)" endShow

# 2. In a window of 800 x 600, paused at the moment, made 1600 x 1200 (at the screen's top
# left, so that all of it stays on the screen): drawn anew at the new size, at the moment
# the clock stands at, and noted once on screen.
check "the show starts in a window and stands paused at the moment" startAtMoment --window
xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1200
check "the resized window is drawn anew" waitForFramesAtMoment 2
shoot window
live=$(detail "$work/screen.png" "1600x$((1200 - band))+0+0")
echo "detail in the resized window: $live"
check "the resized window's picture has the detail of a --shot at its size" \
  atLeast "$live" 0.85 "$large1600x1200"
# Nearer the --shot at its size than 800 x 600 stretched: at 1600 x 1200 the two lie only
# about 1.5 times apart (the knot's glow is as smooth as at 800 x 600 at every size).
check "the resized window's picture has far more detail than 800 x 600 stretched" \
  awk -v a="$live" -v l="$large1600x1200" -v s="$stretched1600x1200" \
  'BEGIN { exit !(a >= (l + s) / 2) }'
# Space again: frames after the moment are noted.
played() {
  for _ in $(seq 1 120); do
    [ "$(grep -c . "$work/times")" -gt "$(framesAtMoment)" ] && return 0
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
xdotool key --window "$window" space
check "the show plays on after the resize" played
check "Escape ends the windowed show (exit 0)" endShow

finish_checks
