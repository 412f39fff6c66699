#!/bin/sh
# Builds the page with Debian's Emscripten into build/web/site (the "web" preset).
set -eu
cd "$(dirname "$0")/.."
command -v emcc >/dev/null || { echo "web-build: emcc is missing: apt-get install emscripten" >&2; exit 1; }
# emcc needs Debian's node modules (acorn and friends).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Closure Compiler, which minifies the page's JavaScript (a pinned npm package).
minify=platform/backend/web/minify
if [ ! -x "$minify/node_modules/google-closure-compiler-linux/compiler" ]; then
  command -v npm >/dev/null || { echo "web-build: npm is missing: apt-get install npm" >&2; exit 1; }
  (cd "$minify" && npm ci --no-audit --no-fund)
fi
cmake --preset web >/dev/null
cmake --build --preset web
echo "web-build: the page is in build/web/site (serve it with scripts/web-serve.sh);"
echo "web-build: the wasm simulator is build/web/game/gloop-sim.js (run it with node)"
