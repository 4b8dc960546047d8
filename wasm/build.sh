#!/bin/bash
# The WebAssembly build with Debian's emscripten: build-wasm/ (or the folder given) holds
# tavol.js, tavol.wasm, the Node program tavol.mjs that runs them, and the package.json of the npm
# package they make (npm pack build-wasm), and the page's two builds, tavol_web (input through
# shared memory) and tavol_web_async (Asyncify, for a page without cross-origin isolation).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-wasm}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tavol tavol_web tavol_web_async
cp wasm/tavol.mjs wasm/ring.mjs wasm/package.json "$build/"
