#!/bin/sh
# The page's download size: each file as served and gzip-compressed, and the total.
#   scripts/web-size.sh [SITE_DIR]
set -eu
cd "$(dirname "$0")/.."
site="${1:-build/web/site}"
[ -f "$site/gloop-web.wasm" ] || { echo "web-size: no page in $site: run scripts/web-build.sh first" >&2; exit 1; }
total=0
gztotal=0
printf '%-24s %12s %12s\n' file bytes gzip
for f in gloop-web.wasm gloop-web.js gloop-data.data gloop-data.js index.html page.js page.css sw.js manifest.webmanifest; do
  [ -f "$site/$f" ] || continue
  b=$(wc -c <"$site/$f")
  g=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + b))
  gztotal=$((gztotal + g))
  printf '%-24s %12d %12d\n' "$f" "$b" "$g"
done
printf '%-24s %12d %12d\n' total "$total" "$gztotal"
