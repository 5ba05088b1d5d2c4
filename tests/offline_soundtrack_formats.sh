#!/usr/bin/env bash
# --soundtrack's formats: WAV written by the program, FLAC, Ogg Vorbis, Opus and MP3 through
# ffmpeg with title and artist; other endings, and --shot to anything but .png, refused.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# A refused command line: exit 2, one line on stderr, nothing written.
refused() {
  local out="$1"; shift
  "$program" "$@" >/dev/null 2>"$work/refused.err"
  local code=$?
  [ "$code" -eq 2 ] && [ "$(wc -l <"$work/refused.err")" -eq 1 ] && [ ! -e "$out" ]
}
check "--shot to .jpg is refused" refused "$work/x.jpg" --shot 5000 "$work/x.jpg"
check "--shot to a name without an ending is refused" refused "$work/x" --shot 5000 "$work/x"
check "--soundtrack to .aac is refused" refused "$work/s.aac" --soundtrack "$work/s.aac"
check "--soundtrack to .mp4 is refused" refused "$work/s.mp4" --soundtrack "$work/s.mp4"

env -u DISPLAY -u WAYLAND_DISPLAY "$program" --soundtrack "$work/s.wav"
check "the .wav exits 0" test $? -eq 0
check "the .wav is a WAV" test "$(head -c 4 "$work/s.wav")" = RIFF

if ! command -v ffmpeg >/dev/null || ! command -v ffprobe >/dev/null; then
  echo "FAIL: ffmpeg and ffprobe are needed"
  exit 1
fi

# name | codec ffprobe reports
formats=("s.flac|flac" "s.ogg|vorbis" "s.opus|opus" "s.mp3|mp3" "S.MP3|mp3")
for entry in "${formats[@]}"; do
  IFS='|' read -r name codec <<<"$entry"
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --soundtrack "$work/$name" 2>"$work/$name.err"
  check "$name exits 0" test $? -eq 0
  check "$name says nothing" test ! -s "$work/$name.err"
  check "$name is $codec" test "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 \
    "$work/$name")" = "$codec"
  tags=$(ffprobe -v error -show_entries format_tags:stream_tags -of default=noprint_wrappers=1 \
    "$work/$name" | tr 'A-Z' 'a-z')
  check "$name is titled quartzmoth" grep -qx 'tag:title=quartzmoth' <<<"$tags"
  check "$name is by quartzmoth" grep -qx 'tag:artist=quartzmoth' <<<"$tags"
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/$name")
  check "$name lasts the show's 158 s (got $seconds)" \
    awk -v s="$seconds" 'BEGIN { exit !(s > 157.9 && s < 158.2) }'
done
check "nothing but the files asked for is left" \
  test "$(ls -A "$work" | grep -c '^\.quartzmoth')" -eq 0
ffmpeg -v error -i "$work/s.wav" -f s16le "$work/wav.pcm"
ffmpeg -v error -i "$work/s.flac" -f s16le "$work/flac.pcm"
check "the .flac holds the .wav's samples exactly" cmp -s "$work/wav.pcm" "$work/flac.pcm"

# Without ffmpeg: a compressed soundtrack says why, a WAV is still written.
mkdir -p "$work/nopath"
PATH="$work/nopath" "$program" --soundtrack "$work/n.mp3" 2>"$work/n.err"
check "without ffmpeg a .mp3 fails with exit 1" test $? -eq 1
check "without ffmpeg the message says so" grep -q 'ffmpeg is not installed' "$work/n.err"
check "without ffmpeg no .mp3 is left" test ! -e "$work/n.mp3"
finish_checks
