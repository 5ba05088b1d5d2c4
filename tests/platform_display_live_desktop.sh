#!/usr/bin/env bash
# The show live on an X desktop: a virtual X server of its own (Xvfb), keys and mouse from
# xdotool. No display, a dead one, a frozen one or a GL context that cannot be made fails
# with the show's message alone; Escape ends the show at once whatever the mouse or a burst
# of fullscreen switches does; SIGTERM ends it even on a frozen display; Alt+Enter and F11 leave fullscreen without ending anything; an error box stands in front
# of the fullscreen window, with standard error open or closed; a GL driver that does not
# load and a window killed by another client end it with one line.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool xwininfo xprop  # packages xvfb, xdotool, x11-utils
flood=""
silent=""         # the listener of the display that never answers
silent_socket=""  # and its socket
at_exit() {
  stop_process "$flood"
  stop_process "$silent"
  [ -z "$silent_socket" ] || rm -f "$silent_socket"
}

# A display number that no server holds, by its socket file, its lock or its abstract socket.
free_display() {
  local n
  for n in $(seq "$1" 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
      grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix || { echo "$n"; return; }
  done
}

# The show: the test's own settings only, never the offscreen driver the other tests use.
run_show() {  # run_show ENV... -- ARGS...
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u DISPLAY -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy \
    "${envs[@]}" timeout -k 10 60 "$program" "$@"
}
said_only() { test "$(cat "$work/err")" = "$1"; }

# 1. No display at all, and a display that names no server: the show's message alone (not
# the display libraries' words on what they looked for), exit 1.
run_show -- >"$work/out" 2>"$work/err"
check "no display exits 1" test $? -eq 1
check "no display says only Error opening OpenGL!" said_only 'Error opening OpenGL!'
dead=$(free_display 150)
run_show DISPLAY=":$dead" -- --window >"$work/out" 2>"$work/err"
check "a dead display exits 1" test $? -eq 1
check "a dead display says only Error opening OpenGL!" said_only 'Error opening OpenGL!'

start_xvfb "$work" || exit 1
check "Xvfb answers on $DISPLAY" xdotool getdisplaygeometry >/dev/null

# A display that takes the connection but never answers (a frozen server): a few seconds,
# then the show's message, exit 1. Its server is a socket listened on and never read, on a
# display number of its own, which nothing can wake: a stopped Xvfb was seen answering again
# on a busy machine, and the show then played on it until the test's limit.
silent_display=$(free_display 150)
silent_socket="/tmp/.X11-unix/X$silent_display"
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0],
  Listen => 16) or die "$!\n"; open(my $up, ">", $ARGV[1]) or die; close($up); sleep' \
  "$silent_socket" "$work/silent-up" &
silent=$!
for _ in $(seq 1 100); do [ -e "$work/silent-up" ] && break; sleep 0.1; done
check "the display that never answers listens on :$silent_display" test -S "$silent_socket"
SECONDS=0
run_show DISPLAY=":$silent_display" -- --window >"$work/out" 2>"$work/err"
code=$?
took=$SECONDS
check "a frozen display exits 1 (got $code)" test $code -eq 1
check "a frozen display is given up within 15 s (took $took s)" test "$took" -lt 15
check "a frozen display says only Error opening OpenGL!" said_only 'Error opening OpenGL!'

# Starts the show in the background and waits for its window (WINDOW) and its start-up.
# Its standard error goes to $work/err, or nowhere at all when stderr_closed is 1.
stderr_closed=0
start_show() {  # start_show ENV... -- ARGS...
  if [ "$stderr_closed" = 1 ]; then
    run_show DISPLAY="$DISPLAY" "$@" >"$work/out" 2>&- &
  else
    run_show DISPLAY="$DISPLAY" "$@" >"$work/out" 2>"$work/err" &
  fi
  show=$!
  find_show_window 30
  sleep 2  # the loading caption, the scenes' set-up, the music
}
geometry() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
running() { kill -0 "$show" 2>/dev/null; }
# Waits up to SECONDS for the show to end; its exit code, or 124 when it goes on.
wait_show() {
  local tenths=$(($1 * 10))
  while running && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  if running; then kill "$show"; wait "$show" 2>/dev/null; show=""; return 124; fi
  wait "$show"
  local code=$?
  show=""
  return $code
}

# 2. Escape behind a moving mouse: the mouse never stops, yet Escape ends the show at once.
start_show --
check "the fullscreen window covers the screen" test "$(geometry "$window")" = 1024x768
(
  moves=()
  for i in $(seq 0 399); do moves+=(mousemove $((i % 1000)) $((i % 700))); done
  while :; do xdotool "${moves[@]}" 2>/dev/null; done
) &
flood=$!
sleep 1
xdotool key Escape
wait_show 5
check "Escape ends the show within 5 s while the mouse floods it (exit 0)" test $? -eq 0
kill "$flood"; wait "$flood" 2>/dev/null; flood=""

# A stop signal ends the show with 128 + its number, and within a few seconds even when the
# display has frozen (the show stuck in a call to its X server).
program_pid() {  # the show's own process, below the shell and timeout that run it
  local pid="$show" child
  for _ in 1 2 3 4; do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = quartzmoth ] && { echo "$pid"; return; }
    child=$(pgrep -P "$pid" | head -n 1)
    [ -n "$child" ] || return
    pid="$child"
  done
}
for display_state in answering frozen; do
  start_show -- --window
  [ "$display_state" = frozen ] && kill -STOP "$xvfb" && sleep 1
  kill -TERM "$(program_pid)"
  tenths=100
  while running && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  check "$display_state display: SIGTERM ends the show within 10 s" test "$tenths" -gt 0
  kill -CONT "$xvfb"
  wait_show 10
  check "$display_state display: SIGTERM exits 143" test $? -eq 143
done

# A burst of fullscreen switches: an odd number leaves a window, and Escape right behind an
# even number ends the show at once instead of waiting behind their window events.
# (5 ms apart: presses of one key closer than 2 ms read as the key held down.)
presses=()
for _ in $(seq 1 60); do presses+=(F11 alt+Return); done
start_show --
xdotool key --delay 5 F11 "${presses[@]}"
sleep 2
check "121 fullscreen presses: the show goes on" running
check "121 fullscreen presses: a window of 800 x 600" test "$(geometry "$window")" = 800x600
xdotool key --delay 5 "${presses[@]}" Escape
wait_show 3
check "Escape behind 120 fullscreen presses ends the show within 3 s (exit 0)" test $? -eq 0

# 3. Alt+Enter and F11 leave fullscreen for an 800 x 600 window; the show goes on, and only
# Escape ends it.
for keys in F11 alt+Return; do
  start_show --
  xdotool key "$keys"
  sleep 1
  check "$keys: the show goes on" running
  check "$keys: a window of 800 x 600" test "$(geometry "$window")" = 800x600
  xdotool key "$keys" a space Return
  sleep 1
  check "$keys again and other keys: the show goes on" running
  xdotool key Escape
  wait_show 5
  check "$keys: Escape ends the show (exit 0)" test $? -eq 0
done

# The top-level windows titled as the show, other than its own: its message boxes.
boxes() {
  xwininfo -root -children | awk '/^ +0x[0-9a-f]+ " _52\.quartzmoth":/ {print $1}' |
    while read -r id; do [ "$((id))" != "$window" ] && echo "$id"; done
}

# 4. No sound: the player's message box stands in front of the fullscreen window, as its
# transient, and the show plays once it is closed. With standard error closed the messages
# must not land in anything the show opened (its display connection above all).
for stderr_closed in 0 1; do
  start_show SDL_AUDIODRIVER=no-such-driver --
  box=$(boxes | head -n 1)
  check "stderr closed=$stderr_closed: an error box is up" test -n "$box"
  if [ -n "$box" ]; then
    check "stderr closed=$stderr_closed: the box is transient for the show's window" \
      grep -q "window id # $(printf '0x%x' "$window")\$" <(xprop -id "$box" WM_TRANSIENT_FOR)
  fi
  for _ in 1 2; do  # "Error upon initialization!", then "Error while start playing!"
    box=$(boxes | head -n 1)
    [ -n "$box" ] && xdotool key --window "$box" Return
    sleep 1
  done
  check "stderr closed=$stderr_closed: the show plays on after the boxes" running
  xdotool key Escape
  wait_show 5
  check "stderr closed=$stderr_closed: Escape ends the silent show (exit 0)" test $? -eq 0
done
stderr_closed=0
check "both of the player's messages" test "$(cat "$work/err")" = \
  $'Error upon initialization!\nError while start playing!'

# 5. A GL context that cannot be made (the driver offers too old a version): the show's two
# boxes, "Unable to Create OpenGL Rendering Context!" in front of its window and then
# "Error opening OpenGL!", but one line on standard error; exit 1.
run_show DISPLAY="$DISPLAY" MESA_GL_VERSION_OVERRIDE=1.0 -- >"$work/out" 2>"$work/err" &
show=$!
window=0  # every window titled as the show: its boxes get Return, its window ignores it
for _ in $(seq 1 20); do
  running || break
  for box in $(boxes); do xdotool key --window "$box" Return 2>/dev/null; done
  sleep 1
done
wait_show 5
check "no GL context exits 1" test $? -eq 1
check "no GL context says only Error opening OpenGL!" said_only 'Error opening OpenGL!'

# 6. No GL driver that loads, and one that cannot start: the GL and X libraries' own lines
# (driver warnings, the X server refusing the context) are kept off standard error, however
# the runtime folder is set: the show's message alone, exit 1. Zink may start where Vulkan
# does; then the show plays and Escape ends it.
for setting in LIBGL_DRIVERS_PATH=/nonexistent MESA_LOADER_DRIVER_OVERRIDE=zink; do
  run_show DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/nonexistent "$setting" -- --window \
    >"$work/out" 2>"$work/err" &
  show=$!
  for _ in $(seq 1 100); do running || break; sleep 0.1; done
  if running; then
    check "$setting: the show plays" test "$setting" = MESA_LOADER_DRIVER_OVERRIDE=zink
    xdotool key --window "$(show_windows | head -n 1)" Escape
    wait_show 5
    check "$setting: Escape ends it (exit 0)" test $? -eq 0
  else
    wait_show 1
    check "$setting exits 1" test $? -eq 1
    check "$setting says only Error opening OpenGL!" said_only 'Error opening OpenGL!'
  fi
done

# 7. Another client kills the show's window (its X connection cut): one line, exit 1, in a
# window, fullscreen and in the middle of a seek.
for args in "--window" "" "--window --from 60000"; do
  # shellcheck disable=SC2086
  start_show -- $args
  [ -n "$args" ] && [ "${args#*from}" != "$args" ] && xdotool key --window "$window" Home
  xdotool windowkill "$window"
  wait_show 5
  code=$?
  check "window killed (${args:-fullscreen}): exit 1 (got $code)" test $code -eq 1
  check "window killed (${args:-fullscreen}): one line" \
    said_only 'quartzmoth: the display closed the connection'
done

finish_checks
