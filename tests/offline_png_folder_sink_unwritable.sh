#!/usr/bin/env bash
# --record into a folder the program may not write into: one line on stderr saying why, no
# note of what it would record before it, exit code 1, nothing left behind. As root (who may
# write anywhere permissions allow) on a read-only file system; otherwise in a folder
# without write permission.
set -u
program="$1"
source "$(dirname "$0")/support/checks.sh"
work="$(mktemp -d)"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$work/ro"
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/ro/empty"
if [ "$(id -u)" -eq 0 ]; then
  mount -t tmpfs -o size=64k quartzmoth-test "$work/ro" && mkdir "$work/ro/empty" &&
    mount -o remount,ro "$work/ro" && mounted=1
  [ -n "$mounted" ] || { echo "FAIL: cannot mount a read-only file system"; exit 1; }
else
  chmod a-w "$work/ro/empty" "$work/ro"
fi

for target in "$work/ro/fr/" "$work/ro/empty/"; do
  SDL_VIDEODRIVER=offscreen "$program" --record "$target" --fps 30 >"$work/out" 2>"$work/err"
  code=$?
  check "--record $target exits 1 (was $code)" test "$code" -eq 1
  check "--record $target says one line" test "$(wc -l <"$work/err")" -eq 1
  check "--record $target names the folder and no note comes first" \
    grep -q "^quartzmoth: cannot .*$target" "$work/err"
  echo "  said: $(cat "$work/err")"
done
check "nothing is left behind" test "$(ls -A "$work/ro")" = empty -a -z "$(ls -A "$work/ro/empty")"
finish_checks
