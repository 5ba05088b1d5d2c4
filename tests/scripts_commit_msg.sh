#!/usr/bin/env bash
# The repository's commit-msg hook (scripts/hooks/commit-msg): a subject of at most 72
# characters passes, a longer one is refused, comments and blank lines before it do not
# count, and a merge's own longer subject passes; a real commit in a scratch repository with
# core.hooksPath set is refused or made accordingly. Runs no program: $1 is ignored.
set -u
top="$(cd "$(dirname "$0")/.." && pwd)"
hook="$top/scripts/hooks/commit-msg"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/support/checks.sh"

# A line of n characters: the letter a repeated, or with a two-byte × in it.
letters() { printf 'a%.0s' $(seq 1 "$1"); }
with_times() { printf '×'; letters $(($1 - 1)); }
long_merge="Merge branch 'a-branch-with-a-rather-long-name-for-a-feature' into the-main-line-of-work"

# description | expected exit status | message (printf format)
cases=(
  "a subject of 72 characters passes|0|$(letters 72)\n\nWhy.\n"
  "a subject of 73 characters is refused|1|$(letters 73)\n"
  "characters are counted, not bytes: 72 with a × passes|0|$(with_times 72)\n"
  "73 with a × is refused|1|$(with_times 73)\n"
  "comment and blank lines before the subject do not count|0|# $(letters 90)\n\n  \nshort\n"
  "a long line in the body is fine|0|short\n\n$(letters 200)\n"
  "a long first line after comments is refused|1|# note\n$(letters 80)\n"
  "a merge's own long subject passes|0|$long_merge\n"
  "another subject starting with Merge is held to 72|1|Merge the $(letters 70)\n"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r description expected message <<<"$entry"
  printf "$message" >"$work/message"
  "$hook" "$work/message" 2>"$work/err"
  status=$?
  check "$description" test "$status" -eq "$expected"
  if [ "$expected" -ne 0 ]; then
    check "  and says why on one line" test "$(wc -l <"$work/err")" -eq 1
  fi
done

# The hook in place: git refuses the long subject and makes nothing, then takes a short one.
repo="$work/repo"
git init -q "$repo"
git -C "$repo" config core.hooksPath "$top/scripts/hooks"
git -C "$repo" config user.name tester
git -C "$repo" config user.email tester@example.invalid
echo one >"$repo/file"
git -C "$repo" add file
git -C "$repo" commit -q -m "$(letters 73)" 2>"$work/err"
check "git commit with a 73-character subject fails" test $? -ne 0
check "  and makes no commit" test -z "$(git -C "$repo" rev-list --all 2>/dev/null)"
git -C "$repo" commit -q -m "$(letters 72)" -m "Why." 2>"$work/err"
check "git commit with a 72-character subject succeeds" test $? -eq 0
check "  and makes one commit" test "$(git -C "$repo" rev-list --count HEAD)" -eq 1

finish_checks
