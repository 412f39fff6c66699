#!/usr/bin/env bash
# Plays one checked scenario on the native and on the wasm simulator (under
# node) and requires both to hold its expectations and print the same bytes.
# usage: same_on_wasm.sh NODE NATIVE_CHECK WASM_CHECK SCENARIO ASSETS SOURCE
set -uo pipefail
node=$1 native=$2 wasm=$3 scenario=$4 assets=$5 source=$6
if [ ! -f "$wasm" ]; then
  echo "no wasm simulator at $wasm: build it with scripts/web-build.sh"
  [ -n "${CI:-}" ] && exit 1  # CI builds it first, so missing is a fault there
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$native" "$scenario" --assets "$assets" --source "$source" --output "$tmp/native.txt" >"$tmp/native.log" 2>&1
ns=$?
"$node" "$wasm" "$scenario" --assets "$assets" --source "$source" --output "$tmp/wasm.txt" >"$tmp/wasm.log" 2>&1
ws=$?
if [ $ws -ne 0 ]; then
  echo "wasm: exit status $ws"
  cat "$tmp/wasm.log"
  exit 1
fi
if [ $ns -ne 0 ]; then
  echo "native: exit status $ns"
  cat "$tmp/native.log"
  exit 1
fi
if ! cmp -s "$tmp/native.txt" "$tmp/wasm.txt"; then
  echo "the wasm simulator printed otherwise than the native one (< native, > wasm):"
  diff "$tmp/native.txt" "$tmp/wasm.txt" | head -40
  exit 1
fi
echo "same output on both builds ($(wc -l <"$tmp/native.txt") lines)"
