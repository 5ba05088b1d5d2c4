#!/usr/bin/env bash
# The show on a driver without framebuffer objects: with OpenGL 1.1 and
# QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1 it draws into the window's own back buffer, and its
# shots (pinwheel and captions, glow, feedback, glow and greetings, ghost) are the frames the
# default path draws. They are not byte for byte: Mesa's window surface and the show's own
# framebuffer round a few blended and filtered pixels differently, by a level or two mostly
# and up to about 40 at a few caption edge pixels, so each moment holds its mean difference
# and its share of pixels more than 8 levels off to bounds measured for it. Offline, what
# the window's back buffer cannot draw (--aa 2, another size) is refused: exit code 2, one line.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# Measured with Mesa 22.3 (mean in levels, share in %); the bounds are about twice that, at
# least 0.01 levels and 0.01 %.
moments=(
  # ms|mean bound|>8 bound|what it shows; mean, share measured
  "2500|0.01|0.01|pinwheel, opening captions; 0.0002, 0.0004"
  "18000|0.08|0.01|carved cube, glow, a caption; 0.038, 0"
  "70800|0.02|0.01|feedback cube room, credits; 0.0087, 0"
  "107000|0.01|0.01|glowing knot, greetings; 0.0034, 0"
  "149100|0.05|0.01|ball column room: ghost, cuts, a caption; 0.025, 0.0002"
)

# The program on an OpenGL 1.1 driver drawing into the window's back buffer.
window_buffer() {
  QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1 MESA_GL_VERSION_OVERRIDE=1.1 "$program" "$@"
}

differing=0
for row in "${moments[@]}"; do
  IFS='|' read -r ms mean_bound share_bound what <<<"$row"
  "$program" --shot "$ms" "$work/framebuffer.png" 2>"$work/err"
  check "$ms: the default path draws the shot" test $? -eq 0
  window_buffer --shot "$ms" "$work/window.png" 2>>"$work/err"
  check "$ms: the window's back buffer draws the shot" test $? -eq 0
  cmp -s "$work/framebuffer.png" "$work/window.png" || differing=$((differing + 1))
  read -r mean share <<<"$(picture_difference "$work" "$work/framebuffer.png" "$work/window.png")"
  echo "$ms (${what%%;*}): mean $mean levels, $share % more than 8 levels off"
  check "$ms: mean difference ${mean:-none} <= $mean_bound levels" at_most "${mean:-999}" "$mean_bound"
  check "$ms: ${share:-none} % > 8 levels off <= $share_bound %" at_most "${share:-999}" "$share_bound"
done
check "nothing said while drawing" test ! -s "$work/err"
# The two paths drawing alike at every moment would mean the switch did not take.
check "the switch took: the pictures differ at $differing moments" test "$differing" -gt 0

refusals=(
  # arguments|the line expected
  "--aa 2|quartzmoth: --aa 2 needs framebuffer objects, and this GL driver has none"
  "--size 1600x1200|quartzmoth: --size 1600x1200 needs framebuffer objects, and this GL driver has none"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r arguments line <<<"$row"
  # shellcheck disable=SC2086
  window_buffer $arguments --shot 5000 "$work/refused.png" 2>"$work/err"
  check "$arguments: exit code 2" test $? -eq 2
  check "$arguments: the one line" test "$(cat "$work/err")" = "$line"
  check "$arguments: no shot" test ! -e "$work/refused.png"
done

finish_checks
