#!/usr/bin/env bash
# The web build against the Linux build given as $1: scripts/build-web makes dist/web/ and
# the GL layer's unit tests for Node.js, which run first; then tests/web/check-page.js (its
# Node packages pinned by tests/web/package-lock.json) serves the page on the loopback and
# checks it in headless Chromium: its files, its shots against the native --shot, its mix
# against the native --soundtrack, Play, the keys, ?from=, the page without WebGL 2, the
# console. scripts/test runs it after the Windows stage (the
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
# Node 20's fetch cannot read the .wasm beside the script: emscripten then reads it as a file.
if ! node --no-experimental-fetch "$top/build-web/quartzmoth_gl11_unit_tests.js" >"$work/unit.log" 2>&1; then
  cat "$work/unit.log"; echo "FAIL: the GL layer's unit tests as WebAssembly"; exit 1
fi
grep -E '^\[  PASSED  \]' "$work/unit.log"
# The driver's packages, as the lockfile pins them.
if ! (cd "$top/tests/web" && npm ci --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1); then
  cat "$work/npm.log"; echo "FAIL: npm ci in tests/web"; exit 1
fi
node "$top/tests/web/check-page.js" "$top/dist/web" "$linux_program" "$work"
