#!/bin/bash
# The page, ready to serve: build-web/ (or the folder given) gets the page, the engine's web build
# from build-wasm/ and the parts of chessground and chess.js that the page loads.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
wasm=${WASM_BUILD:-build-wasm}
[ -d web/node_modules/chessground ] && [ -d web/node_modules/chess.js ] || (cd web && npm ci --no-audit --no-fund >/dev/null)
mkdir -p "$out/vendor/chessground"
cp web/index.html web/style.css web/app.js web/engine.js web/engine-worker.js wasm/ring.mjs "$out/"
cp "$wasm"/tavol_web.js "$wasm"/tavol_web.wasm "$wasm"/tavol_web_async.js "$wasm"/tavol_web_async.wasm "$out/"
cp web/node_modules/chessground/dist/*.js "$out/vendor/chessground/"
cp web/node_modules/chessground/assets/chessground.base.css web/node_modules/chessground/assets/chessground.brown.css \
    web/node_modules/chessground/assets/chessground.cburnett.css "$out/vendor/chessground/"
cp web/node_modules/chess.js/dist/esm/chess.js "$out/vendor/chess.js"
