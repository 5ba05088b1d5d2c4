#!/usr/bin/env bash
# Offline modes under stress: stop signals mid-run (INT, TERM, HUP, QUIT), full and read-only
# file systems, a file-size limit, targets that are not regular files, a non-empty frame
# folder, lost or closed standard streams, an ffmpeg that fails or writes nothing (a fake one
# first on PATH), no PATH at all, a link in a folder deeper than PATH_MAX. Whatever happens,
# nothing that was there before is harmed and nothing partial is left behind.
# The file-system cases mount small tmpfs and make device nodes, so they run only as root.
set -u
program="$1"
work="$(mktemp -d)"
mounts=()
cleanup() {
  for mount in "${mounts[@]}"; do umount "$mount" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
source "$(dirname "$0")/support/checks.sh"
# No temporary file of the program left in the folders given.
no_leftovers() { test -z "$(find "$@" -name '.quartzmoth-*' -o -name 'quartzmoth-*' | head -n 1)"; }
# Waits up to $1 seconds for the command in the rest to succeed.
wait_for() {
  local tries=$(($1 * 10)); shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
alive() { kill -0 "$1" 2>/dev/null; }
dead() { ! alive "$1"; }
showed_progress() { grep -q 'frame [0-9]' "$1"; }
# The command that starts a program with SIGINT and SIGQUIT at their defaults, as from a
# terminal: a background job of a script starts with them ignored, and the program keeps them
# so. (A command, not a function: the background job's process is then the program's own.)
as_from_terminal=(env --default-signal=INT,QUIT)
# The process is the program itself, past the shell and env that start it (which may
# catch or ignore signals for themselves for a moment).
is_program() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = quartzmoth ]; }
# The process has a SIGINT handler of its own in place (bit 2 of its caught-signals mask).
catches_sigint() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) && [ -n "$mask" ] &&
    (( 0x$mask & 2 ))
}
# The program has its own SIGINT handler in place.
catches_stop_signals() { is_program "$1" && catches_sigint "$1"; }
# The program PID has started exactly one ffmpeg.
one_ffmpeg() { [ "$(pgrep -c -P "$1" -x ffmpeg)" = 1 ]; }
# The pipe into ffmpeg PID is full, so a write to it waits: it holds its size, but for what
# fits in its last page (FIONREAD against F_GETPIPE_SZ on ffmpeg's standard input, opened
# without waiting for a writer).
ffmpeg_input_full() {
  perl -MFcntl -e '
    sysopen(my $pipe, "/proc/$ARGV[0]/fd/0", O_RDONLY | O_NONBLOCK) or exit 1;
    my $held = pack("L", 0);
    ioctl($pipe, 0x541B, $held) or exit 1;
    my $size = fcntl($pipe, 1032, 0) or exit 1;
    exit(unpack("L", $held) > $size - 4096 ? 0 : 1)' "$1"
}
# The same, or the program PID2 has already ended.
ffmpeg_input_full_or_ended() { dead "$2" || ffmpeg_input_full "$1"; }

# --- stop signals: the run ends within a few seconds with 128 + the signal, leaving nothing.
# name | signal | expected code | arguments (OUT is the output folder) | what shows it is mid-run
signal_cases=(
  "trace|INT|130|--trace --fps 1000|started"
  "shot|TERM|143|--shot 150000 OUT/shot.png|started"
  "soundtrack|INT|130|--soundtrack OUT/s.wav|started"
  "soundtrack, mp3|TERM|143|--soundtrack OUT/s.mp3|started"
  "frames|TERM|143|--record OUT/frames/ --fps 30|progress"
  "mkv|INT|130|--record OUT/show.mkv --fps 30|progress"
  "mp4, ffmpeg stopped|TERM|143|--record OUT/show.mp4 --fps 30|stopped ffmpeg"
  "mkv, hung up|HUP|129|--record OUT/show.mkv --fps 30|progress"
  "frames, quit|QUIT|131|--record OUT/frames/ --fps 30|progress"
)
have_ffmpeg=0
command -v ffmpeg >/dev/null && have_ffmpeg=1
for case in "${signal_cases[@]}"; do
  IFS='|' read -r name signal code args ready <<<"$case"
  case "$args" in *--record*.m* | *.mp3) [ "$have_ffmpeg" = 1 ] || continue ;; esac
  failed_before=$failures seen=""
  out="$work/signal-$signal-$code-${name%%,*}"
  mkdir -p "$out"
  echo "old picture" >"$out/shot.png"
  # Each run writes its own file: a stale one could show the last run's progress before this
  # run has even started, and a stop sent then, before the handlers are in place, ends it
  # before it can clean up.
  err="$out.err"
  # shellcheck disable=SC2086
  "${as_from_terminal[@]}" "$program" ${args//OUT/$out} >"$work/out" 2>"$err" &
  pid=$!
  case "$ready" in
    progress) wait_for 60 showed_progress "$err" ;;
    "stopped ffmpeg")  # ffmpeg stopped with its input full: the run's write to it waits
      wait_for 60 showed_progress "$err"
      wait_for 10 one_ffmpeg "$pid"
      ffmpeg_pid=$(pgrep -P "$pid" -x ffmpeg)
      kill -STOP "$ffmpeg_pid"
      wait_for 60 ffmpeg_input_full_or_ended "$ffmpeg_pid" "$pid"
      check "$name: the stopped ffmpeg's input fills up" ffmpeg_input_full "$ffmpeg_pid"
      seen="stopped ffmpeg '$ffmpeg_pid'; then: $(ps -o pid=,stat=,comm= -p "$pid" "$ffmpeg_pid" | tr '\n' ';')" ;;
    started)  # a short run: held still once it can take the signal, so it cannot finish first
      wait_for 60 catches_stop_signals "$pid"
      kill -STOP "$pid" ;;
  esac
  ffmpeg_pid=$(pgrep -P "$pid" -x ffmpeg)
  check "$name: the run catches stop signals before it is stopped" catches_stop_signals "$pid"
  kill -"$signal" "$pid"
  kill -CONT "$pid" 2>/dev/null
  wait_for 10 dead "$pid"
  check "$name: SIG$signal ends the run" dead "$pid"
  alive "$pid" && kill -KILL "$pid"
  wait "$pid"
  got=$?
  check "$name: SIG$signal exits $code (got $got)" test "$got" -eq "$code"
  check "$name: the old file is untouched" test "$(cat "$out/shot.png")" = "old picture"
  check "$name: nothing else is left in the output folder" test "$(ls -A "$out")" = shot.png
  check "$name: no temporary file is left" no_leftovers "$out" "$TMPDIR"
  if [ -n "$ffmpeg_pid" ]; then
    check "$name: ffmpeg is ended and reaped" wait_for 5 dead "$ffmpeg_pid"
  fi
  if [ "$failures" -ne "$failed_before" ]; then  # what the run said explains the failure
    echo "  $name: the program's standard error (last lines):"
    tr '\r' '\n' <"$err" | grep -v '^$' | tail -n 20 | sed 's/^/    /'
    echo "  $name: what is left in the output folder: $(ls -A "$out" | tr '\n' ' ')"
    [ -n "$seen" ] && echo "  $name: $seen"
  fi
done

# --- two quick stops (as timeout and terminals send: one to the process, one to its group)
# end the run at once; whatever it wrote into the frame folder goes with the folder it made,
# whichever of the run and the watchdog gets there first.
for try in 1 2 3 4 5 6; do
  out="$work/two-stops-$try"
  mkdir -p "$out"
  "${as_from_terminal[@]}" "$program" --record "$out/fr/" --fps 30 >/dev/null 2>"$out.err" &
  pid=$!
  wait_for 60 showed_progress "$out.err"
  wait_for 10 catches_stop_signals "$pid"
  kill -INT "$pid"
  sleep 0.05
  kill -INT "$pid"
  wait_for 10 dead "$pid"
  check "two stops ($try): the run ends" dead "$pid"
  alive "$pid" && kill -KILL "$pid"
  wait "$pid"
  check "two stops ($try): exits 130" test $? -eq 130
  check "two stops ($try): nothing is left, not even the folder" test -z "$(ls -A "$out")"
  check "two stops ($try): says it was interrupted, once" \
    test "$(tr '\r' '\n' <"$out.err" | grep -c '^quartzmoth: interrupted$')" -eq 1
done

# --- a stop in the first moments of a run, before or after its handlers are in place, ends
# it within a few seconds and leaves nothing (the default action, or the run's clean-up).
# Each is sent once the process is the program, 0 to 90 ms into its run.
for try in $(seq 0 19); do
  signal=INT code=130
  [ $((try % 2)) -eq 1 ] && signal=QUIT code=131
  out="$work/early-stop-$try"
  mkdir -p "$out"
  "${as_from_terminal[@]}" "$program" --record "$out/fr/" --fps 30 >/dev/null 2>"$out.err" &
  pid=$!
  wait_for 60 is_program "$pid"
  sleep "0.0$((try / 2))"
  kill -"$signal" "$pid"
  wait_for 10 dead "$pid"
  check "SIG$signal 0.0$((try / 2)) s after the start: the run ends" dead "$pid"
  alive "$pid" && kill -KILL "$pid"
  wait "$pid"
  check "SIG$signal 0.0$((try / 2)) s after the start: exits $code" test $? -eq "$code"
  check "SIG$signal 0.0$((try / 2)) s after the start: nothing is left" test -z "$(ls -A "$out")"
done

# --- the same stops, in the first moments of a run started as a script's background job
# (SIGINT and SIGQUIT ignored): ignored at every moment, before the handlers would be in place
# as after, so the run goes on to its progress line; a SIGTERM then ends it as usual.
progress_or_end() { showed_progress "$1" || dead "$2"; }
for try in $(seq 0 5); do
  signal=INT
  [ $((try % 2)) -eq 1 ] && signal=QUIT
  delay=$(printf "0.%02d" $((try * 2)))
  out="$work/early-ignored-$try"
  mkdir -p "$out"
  "$program" --record "$out/fr/" --fps 30 >/dev/null 2>"$out.err" &
  pid=$!
  wait_for 60 is_program "$pid"
  sleep "$delay"
  kill -"$signal" "$pid"
  wait_for 60 progress_or_end "$out.err" "$pid"
  check "ignored SIG$signal $delay s after the start: the run goes on" alive "$pid"
  kill -TERM "$pid"
  wait_for 10 dead "$pid"
  alive "$pid" && kill -KILL "$pid"
  wait "$pid"
  check "ignored SIG$signal $delay s after the start: SIGTERM then exits 143" test $? -eq 143
  check "ignored SIG$signal $delay s after the start: nothing is left" test -z "$(ls -A "$out")"
done

# --- stop signals the run was started with ignored (nohup, a shell's background job) stay
# ignored, in ffmpeg too: a recording that gets them goes on to its end. A terminal's Ctrl-C
# and hang-up go to its whole foreground process group: "group" runs the program as the
# leader of its own group and sends them there, where ffmpeg must not get them.
# name | how it is started | arguments (OUT is the output folder) | output
ignored_cases=(
  "nohup|nohup|--record OUT/fr/ --fps 1|fr/frame000157.png"
  "trap '' INT HUP|trap|--record OUT/show.mkv --fps 1|show.mkv"
  "trap '' INT HUP, its process group|group|--record OUT/show.mp4 --fps 1|show.mp4"
)
for case in "${ignored_cases[@]}"; do
  IFS='|' read -r name how args output <<<"$case"
  case "$args" in *.mkv*) [ "$have_ffmpeg" = 1 ] || continue ;; esac
  out="$work/ignored-$how"
  mkdir -p "$out"
  # shellcheck disable=SC2086
  case "$how" in
    nohup) nohup "$program" ${args//OUT/$out} >/dev/null 2>"$out.err" & ;;
    trap) (trap '' INT HUP; exec "$program" ${args//OUT/$out}) >/dev/null 2>"$out.err" & ;;
    group)  # job control on: the job is a process group of its own, led by the program
      set -m
      (trap '' INT HUP; exec "$program" ${args//OUT/$out}) >/dev/null 2>"$out.err" &
      set +m ;;
  esac
  pid=$!
  wait_for 60 showed_progress "$out.err"
  case "$how" in
    group)  # once ffmpeg, started with SIGINT ignored, has put its own handler in place
      wait_for 60 catches_sigint "$(pgrep -P "$pid" -x ffmpeg)"
      kill -INT -- "-$pid"; kill -HUP -- "-$pid" ;;
    *)  # ffmpeg keeps SIGHUP as it was given (ignored); SIGINT it always takes for itself.
      kill -HUP "$pid" $(pgrep -P "$pid" -x ffmpeg)
      [ "$how" = trap ] && kill -INT "$pid" ;;
  esac
  wait "$pid"
  check "$name: the recording goes on to its end (exit 0)" test $? -eq 0
  check "$name: the recording is complete" test -s "$out/$output"
  case "$output" in
    *.mp4 | *.mkv)
      check "$name: the video decodes without an error" \
        test -z "$(ffmpeg -nostdin -v error -i "$out/$output" -f null - 2>&1)" ;;
  esac
done

# --- a lost standard output is an error with the system's reason.
lost_stdout_cases=(
  "--trace --until 0|/dev/full|No space left on device"
  "--trace --until 0|closed|Bad file descriptor"
  "--help|/dev/full|No space left on device"
  "--version|closed|Bad file descriptor"
)
for case in "${lost_stdout_cases[@]}"; do
  IFS='|' read -r args stdout reason <<<"$case"
  # shellcheck disable=SC2086
  if [ "$stdout" = closed ]; then "$program" $args >&- 2>"$work/err"
  else "$program" $args >"$stdout" 2>"$work/err"; fi
  code=$?
  check "'$args' to a $stdout standard output exits 1" test $code -eq 1
  check "'$args' to a $stdout standard output says: $reason" grep -q "$reason" "$work/err"
done

# --- closed standard streams: nothing the run opens takes their place, so neither the
# progress bar nor a message ends up inside the video.
# name | streams closed | arguments (OUT is the output folder)
closed_cases=(
  "standard error closed|2|--record OUT/show.mp4 --fps 1"
  "all three closed|012|--record OUT/show.mkv --fps 1"
)
for case in "${closed_cases[@]}"; do
  [ "$have_ffmpeg" = 1 ] || continue
  IFS='|' read -r name closed args <<<"$case"
  out="$work/closed-$closed"
  mkdir -p "$out"
  args="${args//OUT/$out}"
  # shellcheck disable=SC2086
  case "$closed" in
    2) "$program" $args 2>&- ;;
    012) "$program" $args <&- >&- 2>&- ;;
  esac
  code=$?
  video="${args#--record }"
  video="${video%% *}"
  check "$name: the recording exits 0" test $code -eq 0
  check "$name: the video decodes without an error" \
    test -z "$(ffmpeg -nostdin -v error -i "$video" -f null - 2>&1)"
done

# --- a GL context that cannot be made (the driver offers too old a version): one line.
MESA_GL_VERSION_OVERRIDE=1.0 "$program" --shot 0 "$work/context.png" >/dev/null 2>"$work/err"
check "a GL context that cannot be made exits 1" test $? -eq 1
check "a GL context that cannot be made says only: Error opening OpenGL!" \
  test "$(cat "$work/err")" = "Error opening OpenGL!"

# --- no GL driver that loads, and one that cannot start (zink, where Vulkan has no device; it
# may start elsewhere, and then the shot is taken): the GL libraries' own warnings are kept off
# standard error, however the runtime folder is set. One line, exit 1.
for setting in LIBGL_DRIVERS_PATH=/nonexistent MESA_LOADER_DRIVER_OVERRIDE=zink; do
  env XDG_RUNTIME_DIR=/nonexistent "$setting" "$program" --shot 5000 "$work/driver.png" \
    >/dev/null 2>"$work/err"
  code=$?
  if [ "$code" -eq 0 ] && [ "$setting" = MESA_LOADER_DRIVER_OVERRIDE=zink ]; then
    check "$setting: the shot is taken without a word" test ! -s "$work/err"
  else
    check "$setting: exits 1 (got $code)" test "$code" -eq 1
    check "$setting: says only Error opening OpenGL!" test "$(cat "$work/err")" = "Error opening OpenGL!"
  fi
done

# --- a file-size limit (ulimit -f) is an ordinary write error: a message, exit 1, nothing left.
# The soundtrack alone (27 MB) is past the limit of 10 MB.
size_limit_cases=(
  "--soundtrack OUT/old.wav|old.wav|old sound"
  "--record OUT/old.mkv --fps 1|old.mkv|old video"
  "--record OUT/frames/ --fps 1|old.wav|old sound"
)
for case in "${size_limit_cases[@]}"; do
  IFS='|' read -r args kept content <<<"$case"
  case "$args" in *.mkv*) [ "$have_ffmpeg" = 1 ] || continue ;; esac
  out="$work/limit"
  rm -rf "$out"
  mkdir -p "$out"
  echo "old sound" >"$out/old.wav"
  echo "old video" >"$out/old.mkv"
  # shellcheck disable=SC2086
  (ulimit -f 10000; exec "$program" ${args//OUT/$out}) >/dev/null 2>"$work/err"
  code=$?
  check "file-size limit: '${args//OUT\//}' exits 1 (got $code)" test $code -eq 1
  check "file-size limit: '${args//OUT\//}' says: File too large" grep -q "File too large" "$work/err"
  check "file-size limit: '${args//OUT\//}' leaves $kept as it was" \
    test "$(cat "$out/$kept")" = "$content"
  check "file-size limit: '${args//OUT\//}' leaves nothing else" \
    test "$(ls -A "$out" | tr '\n' ' ')" = "old.mkv old.wav "
  check "file-size limit: '${args//OUT\//}' leaves no temporary file" no_leftovers "$out" "$TMPDIR"
done

# --- a memory limit (ulimit -v) is an ordinary failure where it bites: the run completes, or
# says in one line what failed (memory, a thread, a frame that could not be encoded), exits 1
# and leaves nothing. Where it bites depends on the machine: on one with many cores the GL
# driver may not start its threads, and its compiler may abort. A crash or abort inside a
# library is not the run's to prevent, but what it leaves is: nothing, said in one line of the
# run's own after whatever the library said, then the program ends by that signal.
# limit in kB | arguments (OUT is the output folder)
memory_cases=(
  "350000|--record OUT/fr/ --fps 1"
  "500000|--record OUT/fr/ --fps 1"
  "700000|--record OUT/fr/ --fps 1"
  "650000|--shot 150000 OUT/shot.png"
)
for case in "${memory_cases[@]}"; do
  IFS='|' read -r limit args <<<"$case"
  out="$work/memory-$limit"
  mkdir -p "$out"
  # shellcheck disable=SC2086
  (ulimit -v "$limit"; exec "$program" ${args//OUT/$out}) >/dev/null 2>"$out.err"
  code=$?
  # Progress and the recording's size, said before it starts, aside.
  said=$(tr '\r' '\n' <"$out.err" | grep -v '^\[' | grep -v '^$' |
    grep -v '^quartzmoth: [0-9]*% frame ' | grep -v '^quartzmoth: recording [0-9]* frames into ')
  name="memory limit $limit, ${args%% *}"
  case $code in
    0) check "$name: completes" true ;;
    1)
      check "$name: says why in one line of its own" \
        test "$(echo "$said" | grep -cE '^(quartzmoth: .+|Error opening OpenGL!)$')" -eq 1 \
        -a "$(echo "$said" | wc -l)" -eq 1 ;;
    134 | 139)
      check "$name: a crash in a library says so last, in a line of the run's own" \
        test "$(echo "$said" | tail -n 1 | grep -cE '^quartzmoth: (aborted|crashed)')" -eq 1 ;;
    *) check "$name: exits 0, 1, 134 or 139 (got $code)" false ;;
  esac
  [ $code -ne 0 ] && check "$name: leaves nothing" test -z "$(ls -A "$out")"
done
check "memory limits: no temporary file is left" no_leftovers "$TMPDIR"

# --- ffmpeg that fails or writes nothing (a fake one first on PATH): the old video stays,
# ffmpeg's words and how it ended are said on lines of their own, exit 1.
# name | the fake ffmpeg's body | what the error says
fake_ffmpeg_cases=(
  "writes nothing|cat >/dev/null; exit 0|ffmpeg ended well but wrote no video"
  "is killed|head -c 5000000 >/dev/null; kill -KILL \$\$|ffmpeg was killed by signal 9"
  "complains|echo 'fake failure' >&2; cat >/dev/null; exit 3|ffmpeg exited with code 3"
)
mkdir -p "$work/fakebin"
for case in "${fake_ffmpeg_cases[@]}"; do
  IFS='|' read -r name body says <<<"$case"
  printf '#!/bin/sh\n%s\n' "$body" >"$work/fakebin/ffmpeg"
  chmod +x "$work/fakebin/ffmpeg"
  out="$work/fake"
  rm -rf "$out"
  mkdir -p "$out"
  echo "old video" >"$out/old.mp4"
  PATH="$work/fakebin:$PATH" "$program" --record "$out/old.mp4" --fps 2 >/dev/null 2>"$work/err"
  code=$?
  check "ffmpeg $name: exits 1 (got $code)" test $code -eq 1
  check "ffmpeg $name: says '$says'" grep -q "$says" "$work/err"
  check "ffmpeg $name: the old video is untouched" test "$(cat "$out/old.mp4")" = "old video"
  check "ffmpeg $name: nothing else is left" test "$(ls -A "$out")" = old.mp4
  check "ffmpeg $name: no temporary file is left" no_leftovers "$out" "$TMPDIR"
done
check "ffmpeg's own words are a line of their own" grep -qx 'quartzmoth: ffmpeg: fake failure' "$work/err"
# Started with SIGCHLD ignored (a parent may leave it so, and the system would then reap ffmpeg
# unseen), the run still sees how the failing ffmpeg (the last fake one) ended.
rm -rf "$out"
mkdir -p "$out"
echo "old video" >"$out/old.mp4"
PATH="$work/fakebin:$PATH" perl -e '$SIG{CHLD} = "IGNORE"; exec @ARGV or die "$!\n"' \
  "$program" --record "$out/old.mp4" --fps 2 >/dev/null 2>"$work/err"
code=$?
check "SIGCHLD ignored, ffmpeg complains: exits 1 (got $code)" test $code -eq 1
check "SIGCHLD ignored, ffmpeg complains: says 'ffmpeg exited with code 3'" \
  grep -q "ffmpeg exited with code 3" "$work/err"
check "SIGCHLD ignored, ffmpeg complains: the old video is untouched" \
  test "$(cat "$out/old.mp4")" = "old video" -a "$(ls -A "$out")" = old.mp4

# --- with PATH unset, ffmpeg is looked for where the shell looks: the system's default path.
if [ -x /usr/bin/ffmpeg ] || [ -x /bin/ffmpeg ]; then
  env -u PATH "$program" --record "$work/nopath.mkv" --fps 1 >/dev/null 2>"$work/err"
  check "with PATH unset, ffmpeg in the default path records (exit 0)" test $? -eq 0
  check "with PATH unset, the video is there" test -s "$work/nopath.mkv"
fi

# --- a newline in a path: the error stays one line, the newline shown escaped.
"$program" --shot 0 "$work/no"$'\n'"folder/x.png" >/dev/null 2>"$work/err"
check "a path with a newline: exits 1" test $? -eq 1
check "a path with a newline: one line, the newline escaped" \
  test "$(wc -l <"$work/err")" -eq 1 -a -n "$(grep -F 'no\nfolder' "$work/err")"

# --- a link in a folder whose path is longer than PATH_MAX: the linked file is replaced.
before=$failures
(
  cd "$work" || exit 1
  for _ in $(seq 1 24); do
    name=$(printf 'deep%.0s' $(seq 1 50))  # 200 characters
    mkdir "$name" && cd "$name" || exit 1
  done
  echo "old" >real.png
  ln -s real.png link.png
  "$program" --shot 0 link.png 2>"$work/err"
  check "deep folder: a shot through a link exits 0" test $? -eq 0
  check "deep folder: the link is still a link" test -L link.png
  check "deep folder: the linked file holds the PNG" test "$(head -c 4 real.png | tail -c 3)" = PNG
  echo "$((failures - before))" >"$work/deep-failures"
)
failures=$((failures + $(cat "$work/deep-failures" 2>/dev/null || echo 1)))

# --- a non-empty frame folder is refused and left alone.
mkdir -p "$work/used"
echo "keep" >"$work/used/frame000000.png"
"$program" --record "$work/used/" --fps 1 >/dev/null 2>"$work/err"
check "a non-empty frame folder is refused with exit 1" test $? -eq 1
check "the refusal says the folder is not empty" grep -q "not empty" "$work/err"
check "the folder keeps its files" test "$(ls -A "$work/used")" = frame000000.png -a \
  "$(cat "$work/used/frame000000.png")" = keep

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: device nodes and tmpfs need root"
  finish_checks; exit
fi

# --- targets that are not regular files are refused and never removed.
mkdir -p "$work/nodes"
mknod "$work/nodes/full.png" c 1 7
mknod "$work/nodes/full.wav" c 1 7
mknod "$work/nodes/full.mkv" c 1 7
mkfifo "$work/nodes/fifo.png"
mkdir "$work/nodes/folder.png"
not_regular_cases=(
  "--shot 0 NODES/full.png|NODES/full.png|-c"
  "--soundtrack NODES/full.wav|NODES/full.wav|-c"
  "--record NODES/full.mkv --fps 1|NODES/full.mkv|-c"
  "--shot 0 NODES/fifo.png|NODES/fifo.png|-p"
  "--shot 0 NODES/folder.png|NODES/folder.png|-d"
)
for case in "${not_regular_cases[@]}"; do
  IFS='|' read -r args target kind <<<"$case"
  case "$args" in *--record*) [ "$have_ffmpeg" = 1 ] || continue ;; esac
  target="${target//NODES/$work/nodes}"
  # shellcheck disable=SC2086
  timeout 60 "$program" ${args//NODES/$work/nodes} >/dev/null 2>"$work/err"
  code=$?
  check "'${args//NODES/nodes}' exits 1" test $code -eq 1
  check "'${args//NODES/nodes}' says it is not a regular file" grep -q "not a regular file" "$work/err"
  check "'${args//NODES/nodes}' leaves the target as it was" test "$kind" "$target"
done
check "no temporary file is left beside the nodes" no_leftovers "$work/nodes" "$TMPDIR"

# --- replacing a file keeps its owner and group, even as root; the file is a new one, so a
# hard link to the old file keeps the old content.
echo "old" >"$work/owned.png"
chown 65534:65534 "$work/owned.png"
ln "$work/owned.png" "$work/twin.png"
"$program" --shot 0 "$work/owned.png" 2>/dev/null
check "a shot over another user's file exits 0" test $? -eq 0
check "the replaced file keeps its owner and group" test "$(stat -c %u:%g "$work/owned.png")" = 65534:65534
check "the replaced file is the PNG" test "$(head -c 4 "$work/owned.png" | tail -c 3)" = PNG
check "its hard-linked twin keeps the old content" test "$(cat "$work/twin.png")" = old

# --- a link to a file: the file is replaced, the link stays.
echo "old" >"$work/real.png"
ln -s real.png "$work/link.png"
"$program" --shot 0 "$work/link.png" 2>/dev/null
check "a shot through a link exits 0" test $? -eq 0
check "the link is still a link" test -L "$work/link.png"
check "the linked file holds the PNG" test "$(head -c 4 "$work/real.png" | tail -c 3)" = PNG

# --- full and read-only file systems: the old file stays as it was, no partial file.
make_tmpfs() {  # make_tmpfs FOLDER OPTIONS
  mkdir -p "$1"
  mount -t tmpfs -o "$2" quartzmoth-test "$1" || return 1
  mounts+=("$1")
}
make_tmpfs "$work/full" size=64k
make_tmpfs "$work/ro" size=1m
for folder in full ro; do
  echo "old picture" >"$work/$folder/old.png"
  echo "old sound" >"$work/$folder/old.wav"
  echo "old video" >"$work/$folder/old.mkv"
done
mount -o remount,ro "$work/ro"
# the video runs past the folder's room; the soundtrack (27 MB) and the frames do not fit
full_cases=(
  "--shot 0 DIR/old.png|old.png|old picture"
  "--soundtrack DIR/old.wav|old.wav|old sound"
  "--record DIR/old.mkv --fps 1|old.mkv|old video"
  "--record DIR/frames/ --fps 1|old.png|old picture"
)
for folder in full ro; do
  reason="No space left on device"
  [ "$folder" = ro ] && reason="Read-only file system"
  for case in "${full_cases[@]}"; do
    IFS='|' read -r args kept content <<<"$case"
    case "$args" in *.mkv*) [ "$have_ffmpeg" = 1 ] || continue ;; esac
    # shellcheck disable=SC2086
    timeout 120 "$program" ${args//DIR/$work/$folder} >/dev/null 2>"$work/err"
    code=$?
    check "$folder: '${args//DIR/$folder}' exits 1" test $code -eq 1
    check "$folder: '${args//DIR/$folder}' leaves $kept as it was" \
      test "$(cat "$work/$folder/$kept")" = "$content"
    check "$folder: '${args//DIR/$folder}' leaves no new file" \
      test "$(ls -A "$work/$folder" | tr '\n' ' ')" = "old.mkv old.png old.wav "
    case "$args" in
      *.mkv*) ;;  # ffmpeg gives its own reason
      *) check "$folder: '${args//DIR/$folder}' says: $reason" grep -q "$reason" "$work/err" ;;
    esac
    check "$folder: '${args//DIR/$folder}' ends the progress line before its error" \
      test "$(grep -c 'frame [0-9]*/[0-9]*quartzmoth' "$work/err")" -eq 0
  done
done
check "no temporary soundtrack is left" no_leftovers "$TMPDIR"

finish_checks
