#!/usr/bin/env bash
# F11 and Alt+Enter on a private X server with no window manager, where nobody honours a
# fullscreen request: the window itself comes to cover the screen, the show is drawn at its
# real size (the picture across the screen's width), back in a window it is where and as
# large as it was, and fullscreen again works; from a fullscreen start too. Escape ends it
# with exit 0.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo import convert  # xvfb, xdotool, x11-utils, imagemagick

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 1280x1024x24 || exit 1

startShow() {
  SDL_AUDIODRIVER=dummy "$program" "$@" >"$work/show.out" 2>&1 &
  show=$!
  find_show_window
}
# The window's place and size as the X server has it: "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$window" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# Waits up to 20 s for the window to be at GEOMETRY.
becomes() {
  for _ in $(seq 1 40); do
    [ "$(geometry)" = "$1" ] && return 0
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  echo "  the window is at $(geometry)"
  return 1
}
# Whether, within 20 s, the screen's left and right edges at mid-height are lit: the
# picture spans the screen (the opening pinwheel fills the letterbox with colour).
pictureAcrossTheScreen() {
  for _ in $(seq 1 40); do
    import -window root "$work/screen.png" 2>/dev/null
    left=$(convert "$work/screen.png" -crop 4x4+4+510 +repage -format '%[fx:maxima]' info:)
    right=$(convert "$work/screen.png" -crop 4x4+1272+510 +repage -format '%[fx:maxima]' info:)
    awk -v l="$left" -v r="$right" 'BEGIN { exit !(l > 0.1 && r > 0.1) }' && return 0
    sleep 0.5
  done
  return 1
}

check "a windowed show starts" startShow --window
windowed="$(geometry)"
echo "the window is at $windowed"
xdotool key --window "$window" F11
check "F11: the window covers the screen" becomes "0 0 1280 1024"
check "F11: the picture is drawn across the screen" pictureAcrossTheScreen
xdotool key --window "$window" F11
check "F11 again: the window is back where and as large as it was" becomes "$windowed"
xdotool key --window "$window" alt+Return
check "Alt+Enter: fullscreen again" becomes "0 0 1280 1024"
check "Alt+Enter: the picture is drawn across the screen" pictureAcrossTheScreen
escape_show 30
code=$?
check "Escape ends it with exit code 0 (was $code)" test "$code" -eq 0

check "a fullscreen show starts" startShow
check "it covers the screen" becomes "0 0 1280 1024"
xdotool key --window "$window" F11
check "F11: it leaves fullscreen for a window" bash -c '[ "$1" != "0 0 1280 1024" ]' - "$(sleep 2; geometry)"
xdotool key --window "$window" F11
check "F11 again: fullscreen again" becomes "0 0 1280 1024"
check "F11 again: the picture is drawn across the screen" pictureAcrossTheScreen
escape_show 30
code=$?
check "Escape ends it with exit code 0 (was $code)" test "$code" -eq 0
finish_checks
