#!/bin/bash
# The WebAssembly build run by Node, compared with the native engine: builds build-wasm/ with
# emscripten, runs tests/wasm/run_wasm_tests.py, then every fast protocol test and the front-end
# ones (polyglot, xboard) with the Node program as the engine, JOBS at a time, and, with chromium and npm, the page in a browser
# (tests/web/browser_test.mjs). Exits with 77 (skipped) when emscripten or
# node is not installed (scripts/install-deps.sh installs them).
# Usage: scripts/test-wasm.sh NATIVE-ENGINE
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
native=$(realpath "${1:-$root/build/tavol}")
if ! command -v emcmake >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
    echo "test-wasm: skipped, emscripten or node is not installed"
    exit 77
fi
bash "$root/wasm/build.sh" "$root/build-wasm" >/dev/null || exit 1
python3 "$root/tests/wasm/run_wasm_tests.py" "$root/build-wasm/tavol.mjs" "$native" || exit 1
failed=0
# The front ends too: polyglot, and xboard under Xvfb.
for test in "$root"/tests/protocol/test_*.py "$root"/tests/protocol/slow_polyglot.py \
    "$root"/tests/protocol/slow_gui_*.py; do echo "$test"; done |
    xargs -P "${JOBS:-$(nproc)}" -I{} sh -c \
        'python3 "{}" "'"$root"'/build-wasm/tavol.mjs" >/dev/null 2>&1; code=$?;
         [ $code -eq 0 ] || [ $code -eq 77 ] || { echo "FAIL: protocol $(basename {}) under node"; exit 1; }' ||
    failed=1
[ $failed -eq 0 ] || exit 1
echo "protocol tests under node: all passed"

# The page in a real browser, when chromium and npm are there; its screenshots go to
# build-web/screenshot.png and screenshot-mate.png.
if ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "test-wasm: the browser test skipped, chromium or npm is not installed"
    exit 0
fi
if ! (cd "$root/web" && npm ci --no-audit --no-fund >/dev/null); then
    echo "test-wasm: the browser test skipped, npm could not install web/package-lock.json"
    exit 0
fi
bash "$root/web/build.sh" "$root/build-web" || exit 1
node "$root/tests/web/browser_test.mjs" "$root/build-web" "$(cat "$root/bench/signature.txt")" \
    "$root/build-web/screenshot.png"
