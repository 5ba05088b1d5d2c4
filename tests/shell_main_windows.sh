#!/usr/bin/env bash
# The Windows program under Wine: scripts/build-windows makes the zip, and the quartzmoth.exe
# unpacked from it runs alone in a folder of its own, on a private X server (Xvfb), against the
# Linux build given as $1. Its shots, soundtrack and trace are the Linux build's; it plays live
# and Escape ends it; an interrupted --record and a failed replace leave nothing behind and
# harm nothing. scripts/test runs it after the Linux tests (the libraries' first build takes a
# quarter of an hour, too long for a ctest).
#
#   tests/shell_main_windows.sh build/quartzmoth
set -u
linux_program="$(realpath "$1")"
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/tests/support/checks.sh"
wine=/usr/lib/wine/wine64  # package wine64

started=$SECONDS
if ! "$top/scripts/build-windows"; then
  echo "FAIL: scripts/build-windows"; exit 1
fi
echo "built in $((SECONDS - started)) s"
live_script "$wine" xdotool import convert compare identify
mounts=()
at_exit() {
  WINEPREFIX="$WINEPREFIX" "${wine%/*}/wineserver" -k 2>/dev/null
  for mount in "${mounts[@]}"; do umount "$mount" 2>/dev/null; done
}

# Wine: a prefix made once and kept in the cache (making one takes half a minute), copied
# for this run: ending the Wine server at the end (wineserver -k) then ends this run's
# programs only, never those of another run on the same machine. Quiet, without the .NET and
# HTML engines it would offer to download.
template="${XDG_CACHE_HOME:-$HOME/.cache}/quartzmoth/wine64-prefix"
export WINEPREFIX="$work/wine64-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# Wine turns the command line into the program's UTF-16 by the locale's character set: a
# UTF-8 one, whatever the environment had (none at all in a bare one reads as ASCII).
export LC_ALL=C.UTF-8
start_xvfb "$work" || exit 1
mkdir -p "$template"
# One run at a time brings the template up to date (its server gone, its registry written
# out) and copies it.
flock "$template.lock" bash -c 'WINEPREFIX="$1" "$2" wineboot --init >/dev/null 2>&1
  WINEPREFIX="$1" "$3" -w; cp -a "$1" "$4"' - "$template" "$wine" "${wine%/*}/wineserver" \
  "$WINEPREFIX"
# One Wine server for every run below, instead of one started (and waited for) per run.
"${wine%/*}/wineserver" -p

# The zip, unpacked: the program and its text files, nothing else.
version="$(sed -n 's/^project(quartzmoth VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"
name="quartzmoth-$version-win64"
zip="$top/dist/$name.zip"
check "the zip is dist/$name.zip" test -f "$zip"
(cd "$work" && cmake -E tar xf "$zip")
files="$(cd "$work/$name" && ls | tr '\n' ' ')"
expected="README.txt THIRD-PARTY-LICENSES.txt quartzmoth.exe quartzmoth.scr "
[ -f "$top/LICENSE" ] && expected="LICENSE.txt $expected"
check "the zip holds $expected" test "$files" = "$expected"
exe="$work/$name/quartzmoth.exe"
# Windows' own libraries: those SDL2, libopenmpt and the C runtime call into.
windows_libraries='advapi32|gdi32|glu32|imm32|kernel32|msvcrt|ole32|oleaut32|opengl32|rpcrt4'
windows_libraries+='|setupapi|shell32|user32|version|winmm'
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print tolower($3) }' |
           sed 's/\.dll$//' | grep -v -x -E "$windows_libraries")"
check "the program needs no library but Windows' own" test -z "$imports"
[ -n "$imports" ] && echo "  also needs: $imports"
check "README.txt lists every option of --help" bash -c '
  for option in $("$1" --help | grep -o -E "\-\-[a-z-]+" | sort -u); do
    grep -q -- "$option" "$2" || { echo "README.txt lacks $option"; exit 1; }
  done' - "$linux_program" "$work/$name/README.txt"

# Runs the Windows program from its folder, ended if it runs past SECONDS (a hang, not a
# speed limit: a busy machine makes a shot take minutes under Wine).
win() {  # win SECONDS ARGS...
  local seconds="$1"; shift
  (cd "$work/$name" && timeout "$seconds" "$wine" ./quartzmoth.exe "$@")
}
linux() { SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$linux_program" "$@"; }

# --- the command line
win 60 --version >"$work/out" 2>"$work/err"
check "--version exits 0" test $? -eq 0
check "--version prints quartzmoth $version" test "$(cat "$work/out")" = "quartzmoth $version"
win 60 --frobnicate >"$work/out" 2>"$work/err"
check "a bad argument exits 2" test $? -eq 2
check "a bad argument gets a one-line error naming it" \
  test "$(wc -l <"$work/err")" -eq 1 -a -n "$(grep -- --frobnicate "$work/err")"
win 60 --shot 5000 "$work/odd.png" --size 801x600 >"$work/out" 2>"$work/err"
check "an odd --size exits 2" test $? -eq 2
check "an odd --size gets a one-line error naming --size, and no shot" \
  test "$(wc -l <"$work/err")" -eq 1 -a -n "$(grep -- --size "$work/err")" -a ! -e "$work/odd.png"

# --- offline output against the Linux build's
mkdir -p "$work/linux" "$work/windows"
linux --trace --fps 7 --until 3000 >"$work/linux/trace.txt"
win 900 --trace --fps 7 --until 3000 >"$work/windows/trace.txt" 2>"$work/err"
check "--trace exits 0" test $? -eq 0
check "--trace prints the Linux build's lines, ending in LF alone" \
  cmp "$work/linux/trace.txt" "$work/windows/trace.txt"

linux --soundtrack "$work/linux/soundtrack.wav"
win 900 --soundtrack 'Z:'"${work//\//\\}"'\windows\soundtrack.wav' 2>"$work/err"
check "--soundtrack to a path with backslashes exits 0" test $? -eq 0
check "--soundtrack is byte for byte the Linux build's" \
  cmp "$work/linux/soundtrack.wav" "$work/windows/soundtrack.wav"

# A shot: the same bytes as Linux, or else no pixel off by more than one level and at most
# 0.1 % of them off at all: mingw's sin and cos may round the last bit differently from
# glibc's, which can move a vertex by a hair (at 5 s the shots are identical; at 120 s two
# pixels differ by one level). The one at 5 s goes into a folder named with non-ASCII
# characters; another at 5 s is drawn at 1600x1200.
same_picture() {  # same_picture A B
  cmp -s "$1" "$2" && return 0
  local peak count pixels
  peak=$(compare -metric PAE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  count=$(compare -metric AE "$1" "$2" null: 2>&1)
  pixels=$(identify -format '%[fx:w*h]' "$1")
  echo "  not byte-identical: $count pixels differ, the largest by $peak of full scale"
  awk -v peak="$peak" -v count="$count" -v pixels="$pixels" \
    'BEGIN { exit !(peak <= 1.0 / 255 + 1e-6 && count <= pixels / 1000) }'
}
mkdir -p "$work/windows/5000 ünïcode ✓" "$work/windows/120000"
for ms in 5000 120000; do
  linux --shot "$ms" "$work/linux/shot-$ms.png"
  folder=$(cd "$work/windows" && echo "$ms"*)
  win 900 --shot "$ms" "$work/windows/$folder/shot.png" 2>"$work/err"
  check "--shot $ms into folder '$folder' exits 0" test $? -eq 0
  check "--shot $ms matches the Linux build's" \
    same_picture "$work/linux/shot-$ms.png" "$work/windows/$folder/shot.png"
done
linux --shot 5000 "$work/linux/shot-1600x1200.png" --size 1600x1200
win 900 --shot 5000 "$work/windows/shot-1600x1200.png" --size 1600x1200 2>"$work/err"
check "--shot 5000 --size 1600x1200 exits 0" test $? -eq 0
check "--shot 5000 --size 1600x1200 is 1600x1200" \
  test "$(identify -format '%wx%h' "$work/windows/shot-1600x1200.png")" = 1600x1200
check "--shot 5000 --size 1600x1200 matches the Linux build's" \
  same_picture "$work/linux/shot-1600x1200.png" "$work/windows/shot-1600x1200.png"

# --- live: the window appears with the show's icon, shows the scene, and Escape ends it with
# exit 0. (Wine's sound would find no card here; the dummy driver keeps the no-sound message
# boxes out of the picture.)
(cd "$work/$name" && SDL_AUDIODRIVER=dummy exec timeout 120 "$wine" ./quartzmoth.exe --window \
   >"$work/out" 2>"$work/err") &
show=$!
check "the live window appears" find_show_window
# The icon Wine gives the window: width, height, then ARGB pixels, first row first; the 32 x 32
# one's centre is the star's red.
icon_centre() {
  xprop -id "$window" -notype 32c _NET_WM_ICON | tr -d ',' | awk '{
    for (i = 3; i < NF; ) { w = $i; h = $(i + 1); if (w == 32 && h == 32) {
      print $(i + 2 + 16 * 32 + 16); exit } i += 2 + w * h } }'
}
check "the window shows the show's icon" test "$(icon_centre)" = $((0xfff10000))
sleep 8  # start-up, then the first seconds of the show
import -window root "$work/live.png"
lit=$(convert "$work/live.png" -colorspace gray -threshold 5% -format '%[fx:mean]' info:)
check "the screen shows the scene (more than 5 % of it lit)" \
  awk -v lit="$lit" 'BEGIN { exit !(lit > 0.05) }'
xdotool key Escape
wait "$show"
code=$?
show=""
check "Escape ends the live show with exit 0" test $code -eq 0

# --- the screen saver, quartzmoth.scr (the same program): /c says in a box that there are no
# settings; /s plays the show fullscreen until a key.
check "quartzmoth.scr is quartzmoth.exe" cmp -s "$exe" "$work/$name/quartzmoth.scr"
scr() { (cd "$work/$name" && SDL_AUDIODRIVER=dummy exec timeout "$1" "$wine" ./quartzmoth.scr "${@:2}"); }
fills_screen() {
  xdotool getwindowgeometry "$1" |
    grep -q "Geometry: $(xdpyinfo | awk '/dimensions:/ { print $2 }')"
}
# Waits (up to a minute) for a visible window named as the show's; prints its id.
await_named() {
  local id
  for _ in $(seq 1 120); do
    id=$(show_windows | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
for form in /c /c:1234; do
  scr 300 "$form" >"$work/out" 2>"$work/err" &
  show=$!
  box=$(await_named)
  check "$form shows a box" test -n "$box"
  xdotool key Return
  wait "$show"
  code=$?
  show=""
  check "$form ends with exit 0 once the box is closed" test $code -eq 0
done
for form in /s /S; do
  scr 300 "$form" >"$work/out" 2>"$work/err" &
  show=$!
  window=$(await_named)
  check "$form plays the show" test -n "$window"
  sleep 4
  check "$form plays it fullscreen" fills_screen "$window"
  xdotool key a
  wait "$show"
  code=$?
  show=""
  check "$form: any key ends it with exit 0" test $code -eq 0
done

# --- live without a sound card (Wine's sound drivers turned off): both of the player's
# messages, each a line on stderr and a box that waits longer than the start-up limit (5 s
# here) without the program ending; each dismissed by a key, then the show plays silently on
# and Escape ends it with exit 0.
(cd "$work/$name" &&
   WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv=d" \
   QUARTZMOTH_STARTUP_SECONDS=5 exec timeout 300 "$wine" ./quartzmoth.exe --window \
   >"$work/out" 2>"$work/err") &
show=$!
# Waits (up to a minute) for stderr to hold LINES lines and a box (a window named as the
# show's, smaller than its 800 x 600) to show; sets box.
await_box() {
  local id
  for _ in $(seq 1 120); do
    if [ "$(wc -l <"$work/err")" -ge "$1" ]; then
      for id in $(show_windows); do
        xdotool getwindowgeometry "$id" | grep -q 'Geometry: 800x600' || { box=$id; return 0; }
      done
    fi
    kill -0 "$show" 2>/dev/null || return 1
    sleep 0.5
  done
  return 1
}
for lines in 1 2; do
  check "no sound card: box $lines shows" await_box "$lines"
  sleep 6
  check "no sound card: the program waits for box $lines past the start-up limit" kill -0 "$show"
  xdotool windowfocus "$box" && xdotool key Return
done
import -window root "$work/before.png"
moved=""
for _ in $(seq 1 20); do
  sleep 0.5
  import -window root "$work/after.png"
  [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)" != 0 ] && { moved=1; break; }
done
check "no sound card: the show plays on after the boxes" test -n "$moved"
window=$(show_windows | head -n 1)
xdotool windowfocus "$window" && xdotool key Escape
wait "$show"
code=$?
show=""
check "no sound card: Escape ends the silent show with exit 0 (was $code)" test $code -eq 0
check "no sound card: stderr holds the two messages and nothing else" \
  test "$(tr -d '\r' <"$work/err")" = $'Error upon initialization!\nError while start playing!'

# --- an interrupted --record leaves nothing behind. Wine passes Ctrl-C (SIGINT) on only to
# console programs, so this runs a copy of the program marked as one (the subsystem field of
# its PE header); the code is the same bytes.
cp "$exe" "$work/console.exe"
pe_header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
printf '\003\000' | dd of="$work/console.exe" bs=1 seek=$((pe_header + 92)) conv=notrunc status=none
mkdir -p "$work/record"
# A background job of a script starts with Ctrl-C ignored; the program gets it as from a
# terminal.
env --default-signal=INT "$wine" "$work/console.exe" --record "$work/record/frames/" --fps 30 \
  >"$work/out" 2>"$work/err" &
show=$!
for _ in $(seq 1 3000); do grep -q 'frame [0-9]' "$work/err" && break; sleep 0.1; done
check "--record shows progress" grep -q 'frame [0-9]' "$work/err"
kill -INT "$show"
for _ in $(seq 1 100); do kill -0 "$show" 2>/dev/null || break; sleep 0.1; done
kill -0 "$show" 2>/dev/null && kill -KILL "$show"
wait "$show"
code=$?
show=""
check "Ctrl-C ends --record with exit 130" test $code -eq 130
check "Ctrl-C is reported as an interruption" grep -q 'interrupted' "$work/err"
check "the interrupted --record leaves nothing behind" test -z "$(ls -A "$work/record")"

# --- a replace that fails keeps the old file.
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/full"
  mount -t tmpfs -o size=64k quartzmoth-test "$work/full" && mounts+=("$work/full")
  echo "old sound" >"$work/full/old.wav"
  win 900 --soundtrack "$work/full/old.wav" >/dev/null 2>"$work/err"
  check "a soundtrack that does not fit exits 1" test $? -eq 1
  check "the old file keeps its content" test "$(cat "$work/full/old.wav")" = "old sound"
  check "no other file is left" test "$(ls -A "$work/full")" = old.wav
else
  echo "skipped: the full file system needs root"
fi

finish_checks
