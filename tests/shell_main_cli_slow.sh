#!/usr/bin/env bash
# The program's command line: offline modes, bad arguments, start-up failure.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# --trace: one line per frame from t=0 to the first frame past 158000 ms, in the fixed format.
"$program" --trace --fps 20 >"$work/trace.txt" 2>"$work/trace.err"
check "trace exits 0" test $? -eq 0
check "trace starts at frame 0, t=0, scene 1 at 11000" \
  grep -qx 'frame=0 t=0 scene=1 local=11000 tint=0.000 overlay=1 released=0 music=[a-z]*' \
  <(head -n 1 "$work/trace.txt")
check "trace ends with the first frame past 158000" \
  grep -qE '^frame=3161 t=158050 scene=0 local=- tint=1\.000 overlay=10 released=7 music=' \
  <(tail -n 1 "$work/trace.txt")
check "trace has one line per frame" test "$(wc -l <"$work/trace.txt")" -eq 3162
check "every line has the fields in order" test "$(grep -cvE \
  '^frame=[0-9]+ t=[0-9]+ scene=[0-9] local=([0-9]+|-) tint=[0-9]\.[0-9]{3} overlay=[0-9]+ released=[0-7] music=(playing|stopped|none)$' \
  "$work/trace.txt")" -eq 0
check "the break row clears: scene 0 at 29500" grep -q '^frame=590 t=29500 scene=0 local=- ' "$work/trace.txt"
check "--until stops after the first frame past it" \
  test "$("$program" --trace --fps 50 --until 1000 | tail -n 1 | cut -d' ' -f2)" = "t=1020"

# --shot writes an 800 x 600 PNG.
"$program" --shot 21360 "$work/f.png"
check "shot exits 0" test $? -eq 0
check "shot is an 800 x 600 PNG" \
  test "$(od -An -tx1 -j16 -N8 "$work/f.png" | tr -d ' \n')" = "0000032000000258"

# --soundtrack: the whole show's length of 16-bit stereo at 44100 Hz, without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --soundtrack "$work/s.wav"
check "soundtrack exits 0" test $? -eq 0
check "soundtrack is a WAV" test "$(head -c 4 "$work/s.wav")" = "RIFF"
bytes=$(stat -c %s "$work/s.wav")
check "soundtrack lasts the show's 158 s (got $bytes bytes)" \
  test "$bytes" -gt $((158000 * 441 / 10 * 4)) -a "$bytes" -lt $((158100 * 441 / 10 * 4 + 100))

# --record into a folder: a PNG per frame (the frame past the end included) and the soundtrack.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --record "$work/frames/" --fps 1 2>"$work/record.err"
check "record exits 0" test $? -eq 0
check "record wrote 160 frames at 1 fps" test "$(ls "$work/frames" | grep -c '^frame.*\.png$')" -eq 160
check "record wrote soundtrack.wav" test -s "$work/frames/soundtrack.wav"
check "record showed its progress" grep -q '100% frame 160/160' "$work/record.err"
check "record said first how much space the frames take" \
  grep -qE '^quartzmoth: recording 160 frames into .*/frames/: about [0-9.]+ MB$' \
  <(head -n 1 "$work/record.err")
if command -v ffmpeg >/dev/null; then
  "$program" --record "$work/show.mkv" --fps 1 2>/dev/null
  check "record to .mkv exits 0" test $? -eq 0
  check "the .mkv holds video and audio" test "$(ffprobe -v error -show_entries stream=codec_name \
    -of csv=p=0 "$work/show.mkv" | sort | tr '\n' ' ')" = "ffv1 flac "
  "$program" --record "$work/show.mp4" --fps 1 2>/dev/null
  check "record to .mp4 exits 0" test $? -eq 0
  check "the .mp4 is H.264 High at level 3.1 with AAC, tagged BT.709, and its chapter track" \
    test "$(ffprobe -v error -show_entries stream=codec_name,profile,level,color_space,color_transfer,color_primaries,color_range \
      -of csv=p=0 "$work/show.mp4" | tr '\n' ' ')" = "h264,High,31,tv,bt709,bt709,bt709 aac,LC bin_data,unknown "
  check "the .mp4 has its index before its media (faststart)" \
    test "$(grep -obaE 'moov|mdat' "$work/show.mp4" | head -n 1 | cut -d: -f2)" = moov
  "$program" --record "$work/no-such-folder/show.mp4" --fps 1 >/dev/null 2>&1
  check "record into a missing folder fails with exit code 1" test $? -eq 1
fi

# Bad arguments: one line naming the argument, exit code 2.
for args in "--bogus" "--fps" "--fps 0 --trace" "--shot abc x.png" "--shot 100" "--record" \
            "--until 5" "--trace --shot 1 x.png" "--record x.mkv --window" "--no-vsync --trace"; do
  # shellcheck disable=SC2086
  "$program" $args >"$work/out" 2>"$work/err"
  code=$?
  check "'$args' exits 2" test $code -eq 2
  check "'$args' says one line" test "$(wc -l <"$work/err")" -eq 1
done
check "the error names the argument" grep -q -- '--bogus' <("$program" --bogus 2>&1)
"$program" --record $'bad\nname.txt' >"$work/out" 2>"$work/err"
check "a newline in an argument exits 2" test $? -eq 2
check "a newline in an argument is shown escaped, on one line" \
  test "$(wc -l <"$work/err")" -eq 1 -a -n "$(grep -F 'bad\nname.txt' "$work/err")"

# No usable video driver: the show's message and exit code 1.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver "$program" --window >"$work/out" 2>"$work/err"
check "no video driver exits 1" test $? -eq 1
check "no video driver says Error opening OpenGL!" grep -qx 'Error opening OpenGL!' "$work/err"

check "--help exits 0" "$program" --help >/dev/null
check "--version names the program" grep -q '^quartzmoth ' <("$program" --version)

finish_checks
