#!/usr/bin/env bash
# How the show is paced. By default (--pace 60) flashes and caption slides step 60 times a
# second of the show whatever the frame rate: at 30, 144 and 240 frames a second a caption
# stands within one step of where 60 frames a second put it, and the tint drawn in a frame
# is within a step of the 60 frames a second tint on the latest tick at or before it (from
# --trace and from --shot). --pace frames steps once a frame, as the show first ran: at 144
# frames a second its trace and frames are those of the show before it had a fixed step
# (tests/reference/director_pace_frames_144fps_*, made by that program). Bad values: exit 2.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"
reference="$(dirname "$0")/reference"

for args in "--pace" "--pace 30" "--pace Frames" "--pace frames --soundtrack $work/x.wav"; do
  # shellcheck disable=SC2086
  "$program" $args --trace >"$work/out" 2>"$work/err"
  check "'$args' exits 2 with one line" test $? -eq 2 -a "$(wc -l <"$work/err")" -eq 1
done

# --pace frames at 144 frames a second: the flashes of the first 38 s frame by frame, a
# flash over the break, a caption at rest early and the ghost.
"$program" --pace frames --trace --fps 144 --until 38000 >"$work/trace.txt"
if [ "${QUARTZMOTH_UPDATE_REFERENCES:-}" = 1 ]; then
  cp "$work/trace.txt" "$reference/director_pace_frames_144fps_trace.txt"
fi
check "--pace frames --fps 144 traces as the show first ran" \
  cmp -s "$work/trace.txt" "$reference/director_pace_frames_144fps_trace.txt"
for ms in 29520 47000 140000; do
  expected="$reference/director_pace_frames_144fps_$ms.png"
  "$program" --pace frames --shot "$ms" "$work/shot.png" --fps 144
  if [ "${QUARTZMOTH_UPDATE_REFERENCES:-}" = 1 ]; then cp "$work/shot.png" "$expected"; fi
  check "--pace frames --shot $ms --fps 144 draws the frame the show first drew" \
    test "$(compare -metric AE "$work/shot.png" "$expected" null: 2>&1)" = 0
done

# The tint as traced at 30, 144 and 240 frames a second against 60 on the latest tick at or
# before each frame (tick k at floor(k * 1000 / 60) ms, the 60 frames a second frames). A
# step is at most 0.3 (the quick flashes at 37.3 s); an alpha under 0.01 is drawn as none.
"$program" --trace >"$work/trace60.txt"
for fps in 30 144 240; do
  "$program" --trace --fps "$fps" >"$work/trace$fps.txt"
  worst="$(awk '
    function field(name,   i) { for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) return substr($i, length(name) + 2); }
    FNR == NR { tint[field("t")] = field("tint"); next }
    { t = field("t"); k = int((t * 60 + 59) / 1000); on = int(k * 1000 / 60)
      if (!(on in tint)) next
      d = field("tint") - tint[on]; if (d < 0) d = -d; if (d > worst) worst = d }
    END { print worst + 0 }' "$work/trace60.txt" "$work/trace$fps.txt")"
  check "--trace --fps $fps: the tint within a step of 60's ($worst)" at_most "$worst" 0.31
done

# The "vector massage" caption coming in along the bottom: its left edge in the bar below the
# picture, at 30, 144 and 240 frames a second within one step (0.01 of the width, 8 pixels)
# of where 60 frames a second put it.
captionLeft() {
  convert "$1" -crop 800x90+0+508 +repage -colorspace gray -threshold 50% -format '%@' info: |
    sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+.*/\1/'
}
for ms in 47010 47515 48005; do
  "$program" --shot "$ms" "$work/at60.png"
  left60="$(captionLeft "$work/at60.png")"
  for fps in 30 144 240; do
    "$program" --shot "$ms" "$work/other.png" --fps "$fps"
    left="$(captionLeft "$work/other.png")"
    check "--shot $ms --fps $fps: the caption at $left, 60 puts it at $left60" \
      at_most "$(awk -v a="$left" -v b="$left60" 'BEGIN { d = a - b; print d < 0 ? -d : d }')" 8
  done
done
finish_checks
