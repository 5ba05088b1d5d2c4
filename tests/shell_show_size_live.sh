#!/usr/bin/env bash
# The show drawn at the window's own pixels, on a private X server with a 2560 x 1440 screen.
# Fullscreen there, the picture (1920 x 1440 between bars of 320) has the fine detail of a
# --shot at that size, far more than the 800 x 600 --shot stretched to it. A window that is
# made larger while the show plays is drawn anew at its new size: once the new size has
# settled, its picture has the detail of a --shot at that size.
#
# Detail: the mean difference between a picture and itself blurred by one pixel (0..1). The
# knot scene's tiled wall is fine detail that moves little, so live frames a moment apart
# measure alike.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert  # packages xvfb, xdotool, imagemagick

moment=101000  # the knot scene
detail() {  # detail FILE [CROP]: of the whole picture, or of WxH+X+Y of it
  convert "$1" ${2:+-crop "$2" +repage} -alpha off -colorspace gray \
    \( +clone -blur 0x1 \) -compose difference -composite -format '%[fx:mean]' info:
}
# Whether a is at least factor times b.
atLeast() { awk -v a="$1" -v f="$2" -v b="$3" 'BEGIN { exit !(a >= f * b) }'; }

# The references, drawn offline: the moment at each size the show is seen at, and at
# 800 x 600 stretched to it.
SDL_VIDEODRIVER=offscreen "$program" --shot "$moment" "$work/small.png" ||
  { echo "FAIL: --shot $moment"; exit 1; }
for size in 1920x1440 1600x1200; do
  SDL_VIDEODRIVER=offscreen "$program" --shot "$moment" "$work/large$size.png" --size "$size" ||
    { echo "FAIL: --shot $moment --size $size"; exit 1; }
  convert "$work/small.png" -resize "$size!" "$work/stretched$size.png"
  declare "large$size=$(detail "$work/large$size.png")"
  declare "stretched$size=$(detail "$work/stretched$size.png")"
done
echo "detail at 1920x1440: --shot $large1920x1440, 800x600 stretched $stretched1920x1440"
echo "detail at 1600x1200: --shot $large1600x1200, 800x600 stretched $stretched1600x1200"

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 2560x1440x24 || exit 1

# Starts the show from the moment and waits for its window (up to a minute).
startShow() {
  SDL_AUDIODRIVER=dummy "$program" --from "$moment" "$@" >"$work/show.out" 2>&1 &
  show=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ _52\.quartzmoth$' | head -n 1)
  [ -n "$window" ]
}
endShow() {
  xdotool key --window "$window" Escape
  wait "$show"
  local code=$?
  show=""
  return $code
}

# 1. Fullscreen on the large screen, paused at once: the picture between the bars.
check "the fullscreen show starts" startShow
xdotool key --window "$window" space
sleep 1
import -window root "$work/screen.png" 2>/dev/null
live=$(detail "$work/screen.png" 1920x1440+320+0)
bars=$(convert "$work/screen.png" -crop 320x1440+0+0 +repage -format '%[fx:maxima]' info:)
echo "detail live fullscreen: $live"
check "the bars beside the fullscreen picture are black" test "$bars" = 0
check "the fullscreen picture has the detail of a large --shot" \
  atLeast "$live" 0.85 "$large1920x1440"
check "the fullscreen picture has far more detail than 800 x 600 stretched" \
  atLeast "$live" 1.4 "$stretched1920x1440"
check "Escape ends the fullscreen show (exit 0)" endShow

# 2. In a window of 800 x 600, made 1600 x 1200 while playing: drawn anew at the new size.
windowDetail() {  # the detail of the window's picture now
  import -window "$window" "$work/window.png" 2>/dev/null && detail "$work/window.png"
}
check "the show starts in a window" startShow --window
sleep 1
xdotool windowsize "$window" 1600 1200
grown=""
for _ in $(seq 1 60); do
  sleep 0.5
  now=$(windowDetail)
  atLeast "$now" 0.85 "$large1600x1200" && { grown=1; break; }
done
echo "detail in the resized window: $now"
check "the resized window's picture has the detail of a --shot at its size" test -n "$grown"
# Nearer the --shot at its size than 800 x 600 stretched: at 1600 x 1200 the two lie only
# about 1.5 times apart (the knot's glow is as smooth as at 800 x 600 at every size).
check "the resized window's picture has far more detail than 800 x 600 stretched" \
  awk -v a="$now" -v l="$large1600x1200" -v s="$stretched1600x1200" 'BEGIN { exit !(a >= (l + s) / 2) }'
check "the show goes on after the resize" kill -0 "$show"
check "Escape ends the windowed show (exit 0)" endShow

finish_checks
