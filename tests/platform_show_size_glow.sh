#!/usr/bin/env bash
# The carved cube's and the knot's glow at larger sizes and with anti-aliasing looks like the
# 800 x 600 glow, scaled: each --shot, box-filtered down to 800 x 600, differs from the
# 800 x 600 shot in the letterbox band by a mean of at most 2 levels, with at most 5 % of its
# pixels more than 8 levels off. A glow drawn at the picture's size with taps a scaled number
# of pixels apart (skipping texels) breaks into steps and copies and fails this (9 % at
# 3200 x 2400 and with --aa 4, 34 % at 1120 x 840, at 105766 ms).
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# The cube (24324 ms) and the knot (105766 ms), each at 800 x 600 and then larger.
for ms in 24324 105766; do
  "$program" --shot "$ms" "$work/base.png"
  check "--shot $ms at 800x600 exits 0" test $? -eq 0
  convert "$work/base.png" -crop 800x412+0+94 +repage "$work/base_band.png"
  for size in "1120x840" "1600x1200" "3200x2400" "800x600 --aa 4"; do
    # shellcheck disable=SC2086
    "$program" --shot "$ms" "$work/large.png" --size $size
    check "--shot $ms --size $size exits 0" test $? -eq 0
    convert "$work/large.png" -filter box -resize '800x600!' -crop 800x412+0+94 +repage \
      "$work/large_band.png"
    read -r mean share < <(picture_difference "$work" "$work/large_band.png" "$work/base_band.png")
    check "$ms ms at $size: mean $mean levels off, at most 2" at_most "$mean" 2
    check "$ms ms at $size: $share % of pixels more than 8 levels off, at most 5" \
      at_most "$share" 5
  done
done
finish_checks
