# Shared by the program's end-to-end scripts (tests/*.sh): source it, then
#   check DESCRIPTION COMMAND...   runs COMMAND; prints "ok: ..." or "FAIL: ..." and counts
#                                  the failures
#   live_script TOOL...            the frame of a script that runs the program on a private
#                                  X server: fails at once (exit 1) unless Xvfb and every
#                                  TOOL are installed; makes the scratch folder $work and
#                                  empties show and xvfb; at exit ends (SIGKILL) and reaps the
#                                  process in $show, then runs the script's function at_exit
#                                  if it has one, then ends the X server in $xvfb and removes
#                                  $work
#   stop_process PID               ends (SIGKILL) and reaps the process PID, if any
#   show_windows [TITLE]           prints the ids of the visible windows named TITLE (an
#                                  extended regular expression; default the show's title),
#                                  one a line, or nothing if none shows now
#   find_show_window [SECONDS [TITLE]]
#                                  waits up to SECONDS (default 60) for a visible window named
#                                  TITLE (default the show's title) and sets window to it;
#                                  fails if none shows, at once if the process in $show ends
#   start_show_window ARG...       starts "$program" --window ARG... in the background with
#                                  SDL's dummy sound driver, its output in $work/show.out,
#                                  sets show to it, then find_show_window
#   await_show_end SECONDS         waits up to SECONDS for the process in $show to end and
#                                  returns its exit code (124 if it has not ended), emptying
#                                  show once it has
#   escape_show SECONDS            presses Escape in window, then await_show_end SECONDS
#   start_xvfb WORK [SCREEN]       starts a private X server on a display nobody holds, its
#                                  screen SCREEN (WxHxDEPTH, default 1024x768x24), sets
#                                  xvfb to its pid and exports DISPLAY; fails if none starts.
#                                  The server never resets, so a program started just as the
#                                  previous one quits still finds it
#   picture_difference WORK A B [LEVELS]
#                                  prints the mean difference in levels and the share in % of
#                                  pixels more than LEVELS (default 8) levels off between PNGs
#                                  A and B of one size, each pixel's difference the largest of
#                                  its channels' (ImageMagick; WORK holds the difference
#                                  picture)
#   at_most VALUE BOUND            true if the decimal VALUE is at most BOUND
#   finish_checks                  prints how many checks failed; its status is 0 only if none
failures=0

check() {
  local description="$1"; shift
  if "$@"; then echo "ok: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
}

live_script() {
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps)"; exit 1; }
  done
  work="$(mktemp -d)"
  show=""
  xvfb=""
  trap end_live_script EXIT
}

stop_process() {
  [ -n "${1:-}" ] || return 0
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}

show_title='^ _52\.quartzmoth$'

# xdotool lists the windows, then looks at each; a window destroyed in between (a program
# starting or ending beside the show opens and closes windows) makes Xlib's default handler
# print "X Error of failed request" and end xdotool. Such a look proves nothing: it is taken
# again.
show_windows() {
  local title="${1:-$show_title}" found
  for _ in $(seq 1 20); do
    found=$(xdotool search --onlyvisible --name "$title" 2>&1)
    case "$found" in *"X Error"*) continue ;; esac
    grep -E '^[0-9]+$' <<<"$found"
    return 0
  done
}

find_show_window() {
  local until=$((SECONDS + ${1:-60}))
  window=""
  while :; do
    window=$(show_windows "${2:-}" | head -n 1)
    [ -n "$window" ] && return 0
    [ -n "${show:-}" ] && ! kill -0 "$show" 2>/dev/null && return 1
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
}

start_show_window() {
  SDL_AUDIODRIVER=dummy "$program" --window "$@" >"$work/show.out" 2>&1 &
  show=$!
  find_show_window
}

await_show_end() {
  local tries=$(($1 * 2)) code
  for _ in $(seq 1 "$tries"); do
    if ! kill -0 "$show" 2>/dev/null; then
      wait "$show"
      code=$?
      show=""
      return $code
    fi
    sleep 0.5
  done
  return 124
}

escape_show() {
  xdotool key --window "$window" Escape
  await_show_end "$1"
}

end_live_script() {
  stop_process "$show"
  if declare -F at_exit >/dev/null; then at_exit; fi
  stop_process "$xvfb"
  rm -rf "$work"
}

start_xvfb() {
  local work="$1" screen="${2:-1024x768x24}"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"; cat "$work/xvfb.err"; return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
}

picture_difference() {
  local work="$1"
  convert "$2" "$3" -compose difference -composite -alpha off -separate \
    -evaluate-sequence max "$work/difference.png" &&
    convert "$work/difference.png" -format '%[fx:mean*255] ' info: &&
    convert "$work/difference.png" \
      -threshold "$(awk -v levels="${4:-8}" 'BEGIN { print (levels + 0.5) * 100 / 255 }')%" \
      -format '%[fx:mean*100]\n' info:
}

at_most() { awk -v v="$1" -v b="$2" 'BEGIN { exit !(v <= b) }'; }

finish_checks() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
