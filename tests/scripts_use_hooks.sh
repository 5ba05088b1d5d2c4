#!/usr/bin/env bash
# The hooks switch (scripts/use-hooks): in a git clone of the project it points
# core.hooksPath at scripts/hooks, in a worktree of that clone too; in a copy of the project
# lying inside some other repository, or with no repository at all, it changes nothing and
# succeeds quietly. And every script that builds or commits runs it, directly or through
# scripts/build. Runs no program: $1 is ignored.
set -u
top="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"
export GIT_CONFIG_NOSYSTEM=1 HOME="$work/home"
mkdir -p "$HOME"

# A project of its own: the hooks switch and the hooks folder.
make_project() {
  mkdir -p "$1/scripts/hooks"
  cp "$top/scripts/use-hooks" "$1/scripts/"
  cp "$top/scripts/hooks/commit-msg" "$1/scripts/hooks/"
}
hooks_path() { git -C "$1" config --get core.hooksPath; }

make_project "$work/clone"
git init -q "$work/clone"
git -C "$work/clone" add -A
git -C "$work/clone" -c user.name=t -c user.email=t@t commit -q -m start
"$work/clone/scripts/use-hooks" >"$work/out" 2>&1
check "a clone gets the project's hooks" test "$(hooks_path "$work/clone")" = scripts/hooks
check "  and nothing is said" test ! -s "$work/out"
git -C "$work/clone" config --unset core.hooksPath
git -C "$work/clone" worktree add -q "$work/tree" 2>/dev/null
"$work/tree/scripts/use-hooks"
check "a worktree of it gets them too" test "$(hooks_path "$work/tree")" = scripts/hooks
check "  so a long subject is refused there" \
  bash -c "! git -C '$work/tree' -c user.name=t -c user.email=t@t commit -q --allow-empty \
    -m '$(printf 'a%.0s' $(seq 1 80))' 2>/dev/null"

git init -q "$work/outer"
make_project "$work/outer/vendored"
"$work/outer/vendored/scripts/use-hooks" >"$work/out" 2>&1
status=$?
check "a copy inside another repository leaves its hooks alone" test -z "$(hooks_path "$work/outer")"
check "  and succeeds quietly" test "$status" -eq 0 -a ! -s "$work/out"

make_project "$work/plain"
PATH="$work/no-git:/usr/bin:/bin" GIT_DIR="$work/none" "$work/plain/scripts/use-hooks" >"$work/out" 2>&1
check "no repository: succeeds quietly" test $? -eq 0 -a ! -s "$work/out"

# Every script that builds (cmake --build, cpack) or commits runs the switch;
# build-windows-libraries and build-web-libraries build other projects' libraries, only under
# build-windows and build-web, into caches keyed by their own text.
for script in "$top"/scripts/*; do
  [ -f "$script" ] || continue
  case "$(basename "$script")" in build-*-libraries) continue ;; esac
  grep -qE 'cmake --build|cpack|git( -C [^ ]+)? commit' "$script" || continue
  check "$(basename "$script") switches on the hooks" \
    grep -qE 'scripts/(use-hooks|build)( |"|$)' "$script"
done
finish_checks
