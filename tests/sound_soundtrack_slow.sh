#!/usr/bin/env bash
# --soundtrack: the song from demo time 0, stopped with the frame past 152050 ms, silence to
# the show's last frame; and the music column of --trace.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

"$program" --soundtrack "$work/s.wav" 2>"$work/s.err"
check "--soundtrack exits 0" test $? -eq 0
check "--soundtrack says nothing" test ! -s "$work/s.err"
# prints: channels rate bits seconds, then whether it is sound before 152.05 s and
# silence after 152.1 s
python3 - "$work/s.wav" >"$work/facts.txt" <<'PY'
import sys, wave, array
w = wave.open(sys.argv[1])
frames = w.getnframes()
data = array.array('h', w.readframes(frames))
rate = w.getframerate()
def loud(a, b):
    part = data[2 * int(a * rate):2 * int(b * rate)]
    return max(abs(v) for v in part) if part else 0
print(w.getnchannels(), rate, 8 * w.getsampwidth(), round(frames / rate, 2))
print("sound" if loud(14.0, 15.0) > 3000 and loud(150.2, 150.6) > 3000 else "quiet")
print("silent" if loud(152.1, frames / rate) == 0 else "noise")
PY
check "a 16-bit stereo WAV at 44100 Hz, as long as the show (to the frame at 158033 ms)" \
  grep -qx "2 44100 16 158.03" <(sed -n 1p "$work/facts.txt")
check "the song plays up to its last chord" grep -qx sound <(sed -n 2p "$work/facts.txt")
check "silence after the music stops" grep -qx silent <(sed -n 3p "$work/facts.txt")

# the music column of --trace, one frame a second: playing from the first frame, stopped
# from the first frame past 152050 ms to the end
"$program" --trace --fps 1 >"$work/trace.txt"
check "--trace exits 0" test $? -eq 0
check "music plays from the first frame" grep -q '^frame=0 t=0 .* music=playing$' "$work/trace.txt"
check "still playing at 152000" grep -q ' t=152000 .* music=playing$' "$work/trace.txt"
check "stopped at 153000" grep -q ' t=153000 .* music=stopped$' "$work/trace.txt"
check "stopped to the end" test "$(grep -c 'music=stopped$' "$work/trace.txt")" -eq 7

finish_checks
