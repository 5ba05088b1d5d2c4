# Shared by the program's end-to-end scripts (tests/*.sh): source it, then
#   check DESCRIPTION COMMAND...   runs COMMAND; prints "ok: ..." or "FAIL: ..." and counts
#                                  the failures
#   start_xvfb WORK [SCREEN]       starts a private X server on a display nobody holds, its
#                                  screen SCREEN (WxHxDEPTH, default 1024x768x24), sets
#                                  xvfb to its pid and exports DISPLAY; fails if none starts.
#                                  The server never resets, so a program started just as the
#                                  previous one quits still finds it
#   finish_checks                  prints how many checks failed; its status is 0 only if none
failures=0

check() {
  local description="$1"; shift
  if "$@"; then echo "ok: $description"; else echo "FAIL: $description"; failures=$((failures + 1)); fi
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

finish_checks() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
