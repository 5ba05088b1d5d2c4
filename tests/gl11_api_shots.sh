#!/usr/bin/env bash
# The program built over its own OpenGL 1.1 layer (QUARTZMOTH_GL_LAYER, $2) against the usual
# build ($1): the shot at each moment below, from every scene with its captions, flashes,
# feedback, glow and ghost, is within a mean of 4 levels of the usual build's, with at most
# 5 % of its pixels more than 16 levels off. Prints the figures per moment. scripts/test runs
# it once it has made the layer build (a build of its own, so not a ctest).
#
#   tests/gl11_api_shots.sh build/quartzmoth build-layer/quartzmoth
set -u
usual="$(realpath "$1")"
layer="$(realpath "$2")"
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/tests/support/checks.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

moments=(
  # demo ms  what it shows
  "3000   pinwheel, the opening captions"
  "8000   pinwheel, the title fading in"
  "17000  carved cube, its caption"
  "21400  carved cube, a flash on a cut"
  "26000  carved cube, its glow"
  "29800  the break, its caption"
  "33000  sphere room, its caption"
  "37350  sphere room, a white flash"
  "50000  rippling sheet, its caption"
  "65000  feedback cube room, the credits"
  "75000  feedback cube room, feedback"
  "88000  chequer sheet, its caption"
  "95200  pinwheel in the quick run, a flash"
  "96200  carved cube in the quick run"
  "100000 glowing knot, its glow"
  "108000 glowing knot, the greetings"
  "112500 the fade to black"
  "118000 tunnel helix, its caption"
  "135000 ball column room, the ghost"
  "148300 ball column room, a blue flash"
  "151000 the end words on the white flash"
)

for moment in "${moments[@]}"; do
  read -r ms what <<<"$moment"
  if ! "$usual" --shot "$ms" "$work/usual.png" || ! "$layer" --shot "$ms" "$work/layer.png"
  then
    check "a shot at $ms ms from both builds" false
    continue
  fi
  read -r mean share <<<"$(picture_difference "$work" "$work/usual.png" "$work/layer.png" 16)"
  echo "$ms ms, $what: mean $mean levels, $share % of pixels more than 16 levels off"
  check "at $ms ms the layer's picture is the usual one's" \
    bash -c "$(declare -f at_most); at_most '$mean' 4 && at_most '$share' 5"
done
finish_checks
