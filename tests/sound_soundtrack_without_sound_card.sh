#!/usr/bin/env bash
# Live, fullscreen on a private X server, on a machine without a sound device (ALSA with no
# card, no sound server): the player's two messages, each in a box that waits for its click
# longer than the start-up limit (set to 5 s here) without ending the program, each said in
# one line on stderr with none of the sound library's own; once both are dismissed by a key,
# the show plays silently on, a seek brings no box back, and Escape ends it with exit 0.
# Then the program killed while a box waits: nothing of it stays behind (SDL shows the box
# in a forked copy of the program, which would keep the show's window on the screen).
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo xprop import compare  # xvfb, xdotool, x11-utils, imagemagick

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1
# ALSA without any card or device, and no other sound library tried.
: >"$work/alsa.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/alsa.conf" QUARTZMOTH_STARTUP_SECONDS=5
limit=5

# The windows named as the show's: the show's own (it has a class), and a box (a dialog).
showWindows() { xwininfo -root -tree | awk '/" _52\.quartzmoth": \(/ { print $1 }'; }
boxWindow() {
  local id
  for id in $(showWindows); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && { echo "$id"; return 0; }
  done
  return 1
}
# Waits (up to a minute) for stderr to hold LINES lines and a box to be on screen, with the
# program's copy that shows it running.
awaitBox() {
  local lines="$1"
  for _ in $(seq 1 120); do
    if [ "$(wc -l <"$work/err")" -ge "$lines" ] && pgrep -P "$show" >/dev/null &&
      box=$(boxWindow); then return 0; fi
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
dismiss() { xdotool windowfocus "$1" && xdotool key Return; }
# Whether the screen changes within 10 s: the show draws new frames.
picturesMove() {
  import -window root "$work/before.png" 2>/dev/null || return 1
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window root "$work/after.png" 2>/dev/null || return 1
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != 0 ] && return 0
  done
  return 1
}

"$program" >"$work/out" 2>"$work/err" &
show=$!
check "the first box shows" awaitBox 1
sleep $((limit + 1))
check "the program waits for the first box past the start-up limit" kill -0 "$show"
dismiss "$box"
check "the second box shows" awaitBox 2
sleep $((limit + 1))
check "the program waits for the second box past the start-up limit" kill -0 "$show"
dismiss "$box"
check "the show plays on after the boxes" picturesMove
window=$(showWindows | head -n 1)
xdotool key --window "$window" Right
sleep 2
check "a seek brings no box back" test -z "$(boxWindow)"
check "the show still plays" picturesMove
check "stderr holds the two messages, one line each, and nothing else" \
  test "$(cat "$work/err")" = $'Error upon initialization!\nError while start playing!'
xdotool key --window "$window" Escape
code=124
for _ in $(seq 1 60); do
  kill -0 "$show" 2>/dev/null || { wait "$show"; code=$?; show=""; break; }
  sleep 0.5
done
check "Escape ends the silent show with exit code 0 (was $code)" test "$code" -eq 0
echo "its standard error:"; cat "$work/err"

# Killed while the first box waits: the box and the show's window go with the program.
"$program" >"$work/out" 2>"$work/err" &
show=$!
if check "the first box shows again" awaitBox 1; then
  children=$(pgrep -P "$show" | tr '\n' ' ')
  kill -9 "$show"
  wait "$show" 2>/dev/null
  show=""
  gone() {
    for _ in $(seq 1 40); do
      local alive=""
      for pid in $children; do kill -0 "$pid" 2>/dev/null && alive=1; done
      [ -z "$alive" ] && [ -z "$(showWindows)" ] && return 0
      sleep 0.5
    done
    return 1
  }
  check "no process of the program outlives it, and its windows are gone" gone
  for pid in $children; do kill -9 "$pid" 2>/dev/null; done
fi
finish_checks
