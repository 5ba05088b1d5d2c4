#!/usr/bin/env bash
# Live play from a moment (--from) and on a loop (--loop), in a window on a private X server:
# the show goes live at the moment asked, a loop starts the show again from its beginning,
# Escape ends either with exit code 0. First, the bad values of --from (exit code 2).
# The fast-forward runs at 2 frames a second to keep this short.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool import convert  # packages xvfb, xdotool, imagemagick

for args in "--from" "--from -5" "--from abc" "--from 158001" "--from 5 --trace" "--loop --shot 5 x.png"; do
  # shellcheck disable=SC2086
  "$program" $args >"$work/out" 2>"$work/err"
  code=$?
  check "'$args' exits 2" test $code -eq 2
  check "'$args' says one line" test "$(wc -l <"$work/err")" -eq 1
done

# A private X server on a display nobody uses; SDL draws into it with Mesa.
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1

# Starts the show with the given options; waits (up to 4 minutes, the fast-forward included)
# for its window to appear, sets window to its id and shownAt to the time it appeared (s).
startShow() {
  "$program" --window "$@" >"$work/show.out" 2>&1 &
  show=$!
  find_show_window 240 || return 1
  shownAt=$SECONDS
}

# Mean red, green and blue (0..1) of the middle of the letterbox in the window now.
letterboxColour() {
  import -window "$window" "$work/screen.png" 2>/dev/null &&
    /usr/bin/convert "$work/screen.png" -crop 600x300+100+150 +repage \
      -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:
}

# What a picture's colour says: the knot's lit yellow wall, the pinwheel's magenta, or the
# grey of the end caption, the loading caption and black.
isKnot() { awk '{ exit !($1 > 0.5 && $1 - $3 > 0.2 && $2 - $3 > 0.14) }' <<<"$1"; }
isPinwheel() { awk '{ exit !($1 - $2 > 0.15 && $3 - $2 > 0.12) }' <<<"$1"; }
isGrey() { awk '{ d1 = $1 - $2; d2 = $2 - $3; exit !(d1 < 0.05 && d1 > -0.05 && d2 < 0.05 && d2 > -0.05) }' <<<"$1"; }


# --from 100000: the knot scene, a few seconds after the window appears.
if startShow --from 100000 --fps 2; then
  sleep 3
  colour="$(letterboxColour)"
  check "--from 100000 shows the knot scene ($colour)" isKnot "$colour"
  escape_show 20
  check "Escape ends it with exit code 0" test $? -eq 0
else
  check "--from 100000 shows its window" false
  cat "$work/show.out"
fi

# --from 154000 --loop: the end of the show, then the show again from its start.
if startShow --from 154000 --loop --fps 2; then
  colour="$(letterboxColour)"
  check "--from 154000 starts at the end caption ($colour)" isGrey "$colour"
  until isPinwheel "$(letterboxColour)" || [ $((SECONDS - shownAt)) -ge 20 ]; do sleep 0.5; done
  seconds=$((SECONDS - shownAt))
  check "the pinwheel is back within about 16 s (after $seconds s)" test $seconds -lt 20
  check "the loop still runs" kill -0 "$show"
  escape_show 20
  check "Escape ends the loop with exit code 0" test $? -eq 0
else
  check "--from 154000 --loop shows its window" false
  cat "$work/show.out"
fi

finish_checks
