#!/usr/bin/env bash
# The include rule of src/ (cmake/IncludeOrder.cmake) on small trees of its own: includes down
# the layers, within a layer, between layers side by side, per-OS files and a header chosen
# from a layer's subfolder pass; an include up the layers, one of no layer's header, and a
# circle of modules (through a per-OS file too) fail, naming the file or the circle. Then the
# real tree passes. Runs no program: $1 is ignored.
set -u
top="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# A tree of its own: every argument "PATH: INCLUDE INCLUDE ..." is a file under src/ with
# those includes.
make_tree() {
  rm -rf "$work/tree"
  for entry in "$@"; do
    local path="${entry%%:*}" includes="${entry#*:}"
    mkdir -p "$(dirname "$work/tree/src/$path")"
    : >"$work/tree/src/$path"
    for include in $includes; do printf '#include "%s"\n' "$include" >>"$work/tree/src/$path"; done
  done
}

check_rule() {
  cmake -DSOURCE_DIR="$work/tree" -P "$top/cmake/IncludeOrder.cmake" >"$work/out" 2>&1
}

# Whether the rule's message names the text; CMake wraps its messages, so line breaks and runs
# of spaces count as one space.
message_names() { tr -s ' \n' '  ' <"$work/out" | grep -qF -- "$1"; }

# The layers a tree draws on, below which each case adds its files.
base=("platform/clock.h:" "platform/clock.cpp: platform/clock.h" "gfx/mesh.h: platform/clock.h")

# description | expected status (0 pass, 1 fail) | what the message names | files
cases=(
  "includes down the layers pass|0||shell/main.cpp: director/timeline.h gfx/mesh.h|director/timeline.h: scenes/scenes.h|scenes/scenes.h: gfx/mesh.h"
  "layers side by side include each other|0||scenes/scenes.cpp: overlays/overlays.h|overlays/overlays.h: sound/sound.h"
  "per-OS files belong to their module|0||platform/files.h:|platform/files_posix.cpp: platform/files.h platform/clock.h|platform/files_web.cpp: platform/files.h"
  "a header from a layer's subfolder, by its name alone|0||gl11/desktop/show_gl.h:|gl11/layer/show_gl.h: gl11/gl11.h|gl11/gl11.h:|platform/present.cpp: show_gl.h"
  "an include up the layers fails|1|overlays/overlay_routines.cpp includes director/timeline.h|director/timeline.h:|overlays/overlay_routines.cpp: director/timeline.h"
  "the lowest layer includes none above it|1|gl11/api.cpp includes platform/clock.h|gl11/api.cpp: platform/clock.h"
  "a header of a subfolder counts in its layer|1|gl11/layer/show_gl.h includes gfx/mesh.h|gl11/layer/show_gl.h: gfx/mesh.h"
  "an include of no layer's header fails|1|\"tests/support.h\"|shell/main.cpp: tests/support.h"
  "a file outside the layers fails|1|misc/x.cpp|misc/x.cpp:"
  "two modules including each other fail|1|platform/display -> platform/framebuffer -> platform/display|platform/display.h:|platform/display.cpp: platform/display.h platform/framebuffer.h|platform/framebuffer.h:|platform/framebuffer.cpp: platform/display.h"
  "a circle through three modules and a per-OS file fails|1|platform/c -> platform/a|platform/a.h: platform/b.h|platform/b.h:|platform/b_windows.cpp: platform/c.h|platform/c.h: platform/a.h"
  "layers side by side in a circle fail|1|-> scenes/scenes|scenes/scenes.h: overlays/overlays.h|overlays/overlays.h: scenes/scenes.h"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  description="${fields[0]}" expected="${fields[1]}" named="${fields[2]}"
  make_tree "${base[@]}" "${fields[@]:3}"
  check_rule
  status=$?
  check "$description" test "$((status != 0))" -eq "$expected"
  if [ "$expected" -ne 0 ]; then
    check "  and names $named" message_names "$named"
  fi
done

# The project's own tree follows the rule.
cmake -DSOURCE_DIR="$top" -P "$top/cmake/IncludeOrder.cmake" >"$work/out" 2>&1
check "the project's src/ follows the rule" test $? -eq 0
finish_checks
