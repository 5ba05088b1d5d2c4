#!/usr/bin/env bash
# The timeline's values, pinned once: --trace at 60 and at 7 frames a second, every frame's
# scene, local time, tint, overlay, releases and music, compared whole with
# tests/reference/director_timeline_trace_<fps>fps.txt. Retiming the show changes them on
# purpose: QUARTZMOTH_UPDATE_REFERENCES=1 rewrites them, and their difference shows what moved.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"
reference="$(dirname "$0")/reference"

for fps in 60 7; do
  expected="$reference/director_timeline_trace_${fps}fps.txt"
  "$program" --trace --fps "$fps" >"$work/trace.txt"
  check "--trace --fps $fps exits 0" test $? -eq 0
  if [ "${QUARTZMOTH_UPDATE_REFERENCES:-}" = 1 ]; then cp "$work/trace.txt" "$expected"; fi
  check "--trace --fps $fps is the reference trace" cmp -s "$work/trace.txt" "$expected"
  diff "$expected" "$work/trace.txt" | head -n 20
done
finish_checks
