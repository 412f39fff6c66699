#!/usr/bin/env bash
# bench/web_ogg/run.sh: how the page's Ogg decoding with stb_vorbis (wasm)
# compares with the browser's own decodeAudioData, in download size and in
# time to decode all the game's sounds. Needs the web build (for its sounds).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/bench-web-ogg
mkdir -p "$out/audio"
cp build/web/assets/audio/*.ogg "$out/audio/"
cp bench/web_ogg/page.html "$out/"
flags=(-std=c++20 -O3 -fexceptions -I. -Ibuild/web/header-links -sMODULARIZE=1 -sALLOW_MEMORY_GROWTH=1
       -sENVIRONMENT=web "-sEXPORTED_FUNCTIONS=_malloc,_free" "-sEXPORTED_RUNTIME_METHODS=HEAPU8")
export NODE_PATH=/usr/share/nodejs
em++ "${flags[@]}" -DGLOOP_WITH_VORBIS=1 bench/web_ogg/decode.cpp platform/audio/vorbis.cpp platform/audio/wav.cpp -o "$out/with.js"
em++ "${flags[@]}" -DGLOOP_WITH_VORBIS=0 bench/web_ogg/decode.cpp -o "$out/without.js"
for m in with without; do
  printf '%-8s wasm %7d bytes, %6d gzip\n' "$m" "$(stat -c %s "$out/$m.wasm")" "$(gzip -9c "$out/$m.wasm" | wc -c)"
done
PLAYWRIGHT_CORE=$PWD/tests/browser/node_modules/playwright-core node bench/web_ogg/run.mjs "$out"
