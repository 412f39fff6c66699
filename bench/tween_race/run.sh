#!/usr/bin/env bash
# The race, by hand: the tween system (native, and wasm under node) against
# tween.js and GSAP (pinned in package-lock.json) on the same work at 1k, 10k and
# 100k objects. Rounds alternate the four; each prints min/median/max over its
# runs, and the summary gives, per size, the spread of the rounds' medians and
# checks that every checksum agrees with the native one.
#   bench/tween_race/run.sh [rounds] [runs per round]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rounds="${1:-3}"
runs="${2:-5}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

cmake --build "$root/build/default" --target gloop-tween-race >/dev/null
# The wasm twin links the page's own engine libraries, built by scripts/web-build.sh.
[ -f "$root/build/web/platform/libgloop_platform.a" ] || "$root/scripts/web-build.sh" >/dev/null
cmake --build "$root/build/web" --target gloop_platform gloop_headless >/dev/null
mkdir -p "$root/build/tween-race"
# Those libraries throw native wasm exceptions: the twin must be built the same way to link.
em++ -std=c++20 -O3 -DNDEBUG -ffp-contract=off -fwasm-exceptions -I"$root" "$here/race.cpp" \
  "$root/build/web/platform/libgloop_headless.a" "$root/build/web/platform/libgloop_platform.a" \
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB \
  -o "$root/build/tween-race/race.js"
(cd "$here" && npm ci --no-audit --no-fund --silent)

out="$root/build/tween-race/results.txt"
: >"$out"
for r in $(seq "$rounds"); do
  "$root/build/default/bench/gloop-tween-race" native "$runs" | tee -a "$out"
  node "$root/build/tween-race/race.js" wasm "$runs" | tee -a "$out"
  (cd "$here" && node race.mjs "$runs" tween.js) | tee -a "$out"
  (cd "$here" && node race.mjs "$runs" gsap) | tee -a "$out"
done
echo
node "$here/summary.mjs" "$out"
