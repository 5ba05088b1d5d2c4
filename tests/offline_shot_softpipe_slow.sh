#!/usr/bin/env bash
# --shot under a second rasteriser: Mesa's softpipe must draw every scene, the feedback and
# ghost textures and the captions close to llvmpipe, so that a change which only looks right
# by llvmpipe's rounding (a filter, a texel or pixel edge hit exactly, a depth tie) shows up.
# The two drivers differ honestly in texture filtering (llvmpipe's 8-bit filter weights and
# approximate mipmap level against softpipe's float ones) and in what the blur, feedback and
# ghost passes make of that over several steps, so each moment has its own bounds for the mean
# difference and for the share of pixels more than 8 levels off (the largest of the three
# colour differences counts for a pixel).
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# Measured with Mesa 22.3 (mean in levels, share in %); the bounds are about half as much
# again, at least 0.05 levels and 0.02 % (about a hundred pixels).
moments=(
  # ms|mean bound|>8 bound|what it shows; mean, share measured; why they differ
  "2500|0.05|0.02|pinwheel, opening captions; 0.004, 0.0015: a few caption edge pixels"
  "18000|1.5|2.0|carved cube, glow, a caption; 0.96, 1.24: its glow, blurred four times"
  "41290|0.35|0.5|sphere room, a caption; 0.21, 0.34: mipmap filtering at tile edges"
  "50000|0.05|0.02|rippling sheet, a caption; 0.026, 0.0002: texture filtering"
  "70800|0.35|0.25|feedback cube room, credits; 0.21, 0.15: tile and star edges, fed back"
  "87000|0.05|0.02|chequer sheet, a caption; 0.020, 0.008: texture filtering"
  "107000|3.3|9.0|glowing knot, greetings; 2.18, 5.99: its glow, blurred seven times"
  "116000|0.1|0.02|tunnel helix, a caption; 0.058, 0.010: texture filtering"
  "149100|0.65|0.1|ball column room: ghost, cuts, a caption; 0.42, 0.057: ghost history"
)

differing=0
for row in "${moments[@]}"; do
  IFS='|' read -r ms mean_bound share_bound what <<<"$row"
  GALLIUM_DRIVER=llvmpipe "$program" --shot "$ms" "$work/llvmpipe.png" 2>"$work/err"
  check "$ms: llvmpipe draws the shot" test $? -eq 0
  GALLIUM_DRIVER=softpipe "$program" --shot "$ms" "$work/softpipe.png" 2>>"$work/err"
  check "$ms: softpipe draws the shot" test $? -eq 0
  cmp -s "$work/llvmpipe.png" "$work/softpipe.png" || differing=$((differing + 1))
  read -r mean share <<<"$(picture_difference "$work" "$work/llvmpipe.png" "$work/softpipe.png")"
  echo "$ms (${what%%;*}): mean $mean levels, $share % more than 8 levels off"
  check "$ms: mean difference ${mean:-none} <= $mean_bound levels" at_most "${mean:-999}" "$mean_bound"
  check "$ms: ${share:-none} % > 8 levels off <= $share_bound %" at_most "${share:-999}" "$share_bound"
done
# Drivers that both fell back to one rasteriser would pass every bound; softpipe never draws
# all of these alike.
check "softpipe really drew: its pictures differ at $differing moments" test "$differing" -gt 0

finish_checks
