#!/bin/bash
# The WebAssembly build with Debian's emscripten: build-wasm/ (or the folder given) holds
# tavol.js, tavol.wasm and the Node program tavol.mjs that runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-wasm}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tavol
cp wasm/tavol.mjs "$build/tavol.mjs"
