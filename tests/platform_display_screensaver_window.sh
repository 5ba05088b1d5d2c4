#!/usr/bin/env bash
# XScreenSaver's entry (packaging/xscreensaver/quartzmoth) on a private X server: run as
# XScreenSaver runs a screen saver, with its -root argument and XSCREENSAVER_WINDOW naming the
# window to draw in (here the root window), it draws the show there and ends on SIGTERM, as
# XScreenSaver stops it; a value that is no window id leaves it to a fullscreen window of its
# own.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo import convert

# The entry as the package lays it out: libexec/xscreensaver/quartzmoth beside bin/quartzmoth.
mkdir -p "$work/tree/libexec/xscreensaver" "$work/tree/bin"
cp "$(dirname "$0")/../packaging/xscreensaver/quartzmoth" "$work/tree/libexec/xscreensaver/"
ln -s "$(readlink -f "$program")" "$work/tree/bin/quartzmoth"
entry="$work/tree/libexec/xscreensaver/quartzmoth"

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" 800x600x24 || exit 1
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
rootLight() {  # the mean level of the root window, 0..1
  import -window root "$work/root.png" 2>/dev/null && convert "$work/root.png" -format '%[fx:mean]' info:
}
check "the root window starts black" test "$(rootLight)" = 0

XSCREENSAVER_WINDOW="$root" SDL_AUDIODRIVER=dummy "$entry" -root >/dev/null 2>"$work/err" &
show=$!
lit=""
for _ in $(seq 1 120); do
  level=$(rootLight)
  awk -v l="$level" 'BEGIN { exit !(l > 0.05) }' && { lit=$level; break; }
  sleep 0.5
done
check "the show draws in the window XScreenSaver names (mean level ${lit:-0})" test -n "$lit"
check "it opens no window of its own" \
  test -z "$(show_windows)"
kill -TERM "$show"
await_show_end 30
code=$?
check "SIGTERM, as XScreenSaver stops it, ends it (exit 143, got $code)" test "$code" -eq 143
check "nothing said on stderr" test ! -s "$work/err"

XSCREENSAVER_WINDOW="0x12zz" SDL_AUDIODRIVER=dummy "$entry" >/dev/null 2>"$work/err" &
show=$!
check "with no window id it plays in a window of its own" find_show_window
xdotool key --window "$window" a
await_show_end 30
code=$?
check "there a key ends it (exit 0, got $code)" test "$code" -eq 0
finish_checks
