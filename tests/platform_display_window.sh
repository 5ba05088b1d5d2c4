#!/usr/bin/env bash
# The live window on a private X server whose screen is smaller than 800 x 600: --window opens
# within it, 4:3 kept, and carries the program's icon (the 64 x 64 star of make_icon).
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo xprop  # xvfb, xdotool, x11-utils

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 800x480x24 || exit 1
SDL_AUDIODRIVER=dummy "$program" --window >/dev/null 2>"$work/err" &
show=$!
check "the show's window appears" find_show_window

# The size may settle a moment after the window shows: wait for it to stop changing.
size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
last=""
for _ in $(seq 1 50); do
  now=$(size)
  [ "$now" = "$last" ] && break
  last=$now
  sleep 0.2
done
check "on an 800 x 480 screen the window is 640 x 480, not 800 x 600 (got $last)" test "$last" = 640x480
corner=$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }')
check "the window lies on the screen, centred (at $corner)" test "$corner" = "80,0"

icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | tr -d ' ' | cut -d= -f2)
check "the window has an icon 64 x 64" test "$(cut -d, -f1-2 <<<"$icon")" = "64,64"
check "the icon holds 64 x 64 pixels" test "$(tr ',' '\n' <<<"$icon" | wc -l)" -eq $((2 + 64 * 64))
# The middle of the star picture is opaque and not black.
middle=$(tr ',' '\n' <<<"$icon" | sed -n "$((2 + 32 * 64 + 32 + 1))p")
check "the icon's middle pixel is opaque and coloured ($middle)" \
  test $((middle >> 24 & 255)) -eq 255 -a $((middle & 0xFFFFFF)) -ne 0

escape_show 30
code=$?
check "Escape ends the show with exit 0" test "$code" -eq 0
finish_checks
