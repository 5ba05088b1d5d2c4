#!/usr/bin/env bash
# A window made tiny while the show plays (1 x 1, 2 x 2, 1 x 100 ...), on a private X server
# with no window manager: at each size the show is drawn anew at the window's pixels and
# goes on; made large again it still draws moving frames, and Escape ends it with exit 0.
# Once with framebuffer objects, once in the window's own back buffer.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert  # packages xvfb, xdotool, imagemagick

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1

# Whether the window's picture changes within 10 s: the show draws new frames.
picturesMove() {
  import -window "$window" "$work/before.png" 2>/dev/null || return 1
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window "$window" "$work/after.png" 2>/dev/null || return 1
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != 0 ] && return 0
  done
  return 1
}

for way in "framebuffer objects" "the window's back buffer"; do
  if [ "$way" = "framebuffer objects" ]; then unset QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS
  else export QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1; fi
  check "$way: the show starts" start_show_window || continue
  # Each size held for a second, well past the 0.2 s after which the show is drawn anew.
  for size in "1 1" "2 2" "1 100" "1 300" "2 200" "100 1" "3 2"; do
    # shellcheck disable=SC2086
    xdotool windowsize "$window" $size
    sleep 1
  done
  check "$way: the show runs on through the tiny sizes" kill -0 "$show"
  xdotool windowsize "$window" 800 600
  check "$way: made large again, it draws moving frames" picturesMove
  escape_show 30
  code=$?
  check "$way: Escape ends it with exit code 0 (was $code)" test "$code" -eq 0
  [ -n "$show" ] && { kill -9 "$show"; wait "$show" 2>/dev/null; show=""; }
done
finish_checks
