#!/usr/bin/env bash
# The videos --record writes through ffmpeg: chapters as README lists them, title and artist,
# the .mkv's colours without alpha, the .mp4's keyframes at most 2 s apart.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"
readme="$(dirname "$0")/../README.md"

if ! command -v ffmpeg >/dev/null || ! command -v ffprobe >/dev/null; then
  echo "FAIL: ffmpeg and ffprobe are needed"
  exit 1
fi

# README's chapter table: "| M:SS[.s] | title | `--from MS` |" rows. At 2 frames a second a
# chapter starts with the first frame showing MS: MS rounded up to a multiple of 500.
grep -E '^\| [0-9]+:[0-9]{2}(\.[0-9]+)? \| [a-z ]+ \| `--from [0-9]+` \|$' "$readme" |
  sed -E 's/^\| [^|]+ \| ([a-z ]+) \| `--from ([0-9]+)` \|$/\2|\1/' |
  awk -F'|' '{ ms = int(($1 + 499) / 500) * 500; printf "%d.%03d|%s\n", ms / 1000, ms % 1000, $2 }' \
    >"$work/expected"
check "README lists twelve chapters" test "$(wc -l <"$work/expected")" -eq 12

for video in show.mkv show.mp4; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --record "$work/$video" --fps 2 2>"$work/$video.err"
  check "$video: the record exits 0" test $? -eq 0
  ffprobe -v error -show_chapters -of csv=p=0 -show_entries chapter=start_time:chapter_tags=title \
    "$work/$video" | sed -E 's/^([0-9]+\.[0-9]{3})[0-9]*,/\1|/' >"$work/$video.chapters"
  check "$video: its chapters are README's, each at the first frame of its moment" \
    diff "$work/expected" "$work/$video.chapters"
  tags=$(ffprobe -v error -show_entries format_tags -of default=noprint_wrappers=1 "$work/$video" |
    tr 'A-Z' 'a-z')
  check "$video: titled quartzmoth" grep -qx 'tag:title=quartzmoth' <<<"$tags"
  check "$video: artist quartzmoth" grep -qx 'tag:artist=quartzmoth' <<<"$tags"
done

check "the .mkv stores bgr0" test "$(ffprobe -v error -select_streams v -show_entries \
  stream=pix_fmt -of csv=p=0 "$work/show.mkv")" = bgr0
# Lossless still: the frame at 100 s is the one --shot draws, byte for byte.
"$program" --shot 100000 "$work/shot.png" --fps 2
ffmpeg -v error -ss 100 -i "$work/show.mkv" -frames:v 1 -f rawvideo -pix_fmt rgb24 "$work/mkv.rgb"
ffmpeg -v error -i "$work/shot.png" -f rawvideo -pix_fmt rgb24 "$work/shot.rgb"
check "the .mkv frame at 100 s is the shot, byte for byte" cmp -s "$work/mkv.rgb" "$work/shot.rgb"

ffprobe -v error -select_streams v -skip_frame nokey -show_entries frame=pts_time -of csv=p=0 \
  "$work/show.mp4" | grep -E '^[0-9]' >"$work/keys"
longest=$(awk 'NR > 1 { gap = $1 - last; if (gap > most) most = gap } { last = $1 }
  END { print most + 0 }' "$work/keys")
check "the .mp4's keyframes are at most 2 s apart (longest gap $longest s)" at_most "$longest" 2
check "the .mp4's last keyframe is within 2 s of its end (last $(tail -n 1 "$work/keys"))" \
  at_most "$(awk -v last="$(tail -n 1 "$work/keys")" 'BEGIN { print 159 - last }')" 2
finish_checks
