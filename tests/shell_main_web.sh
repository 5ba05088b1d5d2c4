#!/usr/bin/env bash
# The web page in headless Chromium against the Linux build given as $1: scripts/build-web
# makes dist/web/, and tests/web/check-page.js (its Node packages pinned by
# tests/web/package-lock.json) serves it on the loopback and checks it: its files, its shots
# against the native --shot, its mix against the native --soundtrack, Play, the keys, ?from=,
# the page without WebGL 2, the console. scripts/test runs it after the Windows stage (the
# libraries' first build takes minutes, too long for a ctest).
#
#   tests/shell_main_web.sh build/quartzmoth
set -u
linux_program="$(realpath "$1")"
top="$(cd "$(dirname "$0")/.." && pwd)"

started=$SECONDS
if ! "$top/scripts/build-web"; then
  echo "FAIL: scripts/build-web"; exit 1
fi
echo "built in $((SECONDS - started)) s"
for tool in node npm chromium; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The driver's packages, as the lockfile pins them.
if ! (cd "$top/tests/web" && npm ci --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1); then
  cat "$work/npm.log"; echo "FAIL: npm ci in tests/web"; exit 1
fi
node "$top/tests/web/check-page.js" "$top/dist/web" "$linux_program" "$work"
