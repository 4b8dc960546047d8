#!/bin/bash
# The WebAssembly build run by Node, compared with the native engine: builds build-wasm/ with
# emscripten, then runs tests/wasm/run_wasm_tests.py. Exits with 77 (skipped) when emscripten or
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
python3 "$root/tests/wasm/run_wasm_tests.py" "$root/build-wasm/tavol.mjs" "$native"
