#!/usr/bin/env bash
# The volume while the show plays, on a private X server with SDL's disk audio driver, which
# writes what the sound device would play into a file: --volume 0 is silent, 0 raises the
# volume and the music is heard, M mutes it, = unmutes it a step louder. Each change is waited
# for in the file, however slowly the machine plays.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
live_script xdotool od

unset SDL_VIDEODRIVER WAYLAND_DISPLAY
start_xvfb "$work" || exit 1
audio="$work/audio.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$program" --window --volume 0 \
  >/dev/null 2>"$work/err" &
show=$!
check "the show's window appears" find_show_window
key() { xdotool key --window "$window" "$@"; }

bytes() { stat -c %s "$audio" 2>/dev/null || echo 0; }
# Whether the bytes of the file from $1 on hold a sample that is not 0.
heard_from() { tail -c +"$(($1 + 1))" "$audio" | od -An -v -td2 -w2 | grep -qv '^ *0$'; }
silent_from() { ! heard_from "$1"; }
# Waits (up to 60 s) until the file has grown by $2 bytes past $1.
grown() { local tries=600; while [ "$(bytes)" -lt $(($1 + $2)) ] && [ $tries -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done; }
second=$((44100 * 4))  # bytes of one second of 16-bit stereo

# Well into the show (the music starts with the first frame), all silent at 0 %.
start=$(bytes)
grown "$start" $((3 * second))
check "at --volume 0 the device plays silence ($(bytes) bytes)" silent_from 0

# 0 raises it: once the key is read, the music is heard.
mark=$(bytes)
key 0
for _ in $(seq 1 300); do heard_from "$mark" && break; sleep 0.1; done
check "0 raises the volume: the music is heard" heard_from "$mark"

# M mutes: a second of the file after the mute is silent (waited for, a second at a time).
key m
muted=no
for _ in $(seq 1 60); do
  mark=$(bytes)
  grown "$mark" "$second"
  heard_from "$mark" || { muted=yes; break; }
done
check "M mutes the music: a whole second of silence follows" test "$muted" = yes

# = unmutes it a step louder: heard again.
mark=$(bytes)
key equal
for _ in $(seq 1 300); do heard_from "$mark" && break; sleep 0.1; done
check "= unmutes the music: heard again" heard_from "$mark"

escape_show 30
code=$?
check "Escape ends the show with exit 0" test "$code" -eq 0
check "nothing said on stderr" test ! -s "$work/err"
finish_checks
