#!/usr/bin/env bash
# A window made huge while the show plays (32767 x 32767, as another program can make it),
# on a private X server with no window manager: the show never draws past the driver's
# limits, the window is made as large as the driver draws into, and the show goes on; made
# small again it draws moving frames, and Escape ends it with exit 0. With framebuffer
# objects only: where the window's own back buffer is the show's, the show draws straight
# into it, and a resize that lands while a frame is being drawn reaches the software
# renderer before the program can see it.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo import compare  # xvfb, xdotool, x11-utils, imagemagick

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1

windowWidth() { xwininfo -id "$window" 2>/dev/null | awk '/Width:/ { print $2 }'; }
# Whether the window becomes narrower than 32767 pixels within 20 s, the show running.
madeSmaller() {
  for _ in $(seq 1 40); do
    kill -0 "$show" 2>/dev/null || return 1
    [ "$(windowWidth)" -lt 32767 ] && return 0
    sleep 0.5
  done
  return 1
}
picturesMove() {
  kill -0 "$show" 2>/dev/null || return 1  # import would wait for a click on a window gone
  import -window "$window" "$work/before.png" 2>/dev/null || return 1
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window "$window" "$work/after.png" 2>/dev/null || return 1
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != 0 ] && return 0
  done
  return 1
}

unset QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS
for way in "framebuffer objects"; do
  check "$way: the show starts" start_show_window || continue
  xdotool windowsize "$window" 32767 32767
  check "$way: the 32767 x 32767 window is made as large as the driver draws into" madeSmaller
  echo "$way: the window is $(windowWidth) wide"
  sleep 2  # past the 0.2 s after which the show is drawn anew at the window's size
  check "$way: the show runs on in it" kill -0 "$show"
  xdotool windowsize "$window" 800 600 2>/dev/null
  check "$way: made small again, it draws moving frames" picturesMove
  escape_show 30
  code=$?
  check "$way: Escape ends it with exit code 0 (was $code)" test "$code" -eq 0
  [ -n "$show" ] && { kill -9 "$show"; wait "$show" 2>/dev/null; show=""; }
done
finish_checks
