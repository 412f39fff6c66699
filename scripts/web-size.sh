#!/bin/sh
# The page's download size: every file of the site as served and gzip-compressed
# (as it is where gzip does not help), and the total. What comes before the menu
# can be played is measured by the page start-up bench, which watches the requests.
#   scripts/web-size.sh [SITE_DIR]
set -eu
cd "$(dirname "$0")/.."
site="${1:-build/web/site}"
[ -f "$site/gloop-web.wasm" ] || { echo "web-size: no page in $site: run scripts/web-build.sh first" >&2; exit 1; }
total=0
gztotal=0
printf '%-28s %12s %12s\n' file bytes gzip
for f in $(cd "$site" && find . -type f ! -name build.txt | sed 's|^\./||' | sort); do
  b=$(wc -c <"$site/$f")
  g=$(gzip -9 -c "$site/$f" | wc -c)
  [ "$g" -lt "$b" ] || g=$b
  total=$((total + b))
  gztotal=$((gztotal + g))
  printf '%-28s %12d %12d\n' "$f" "$b" "$g"
done
printf '%-28s %12d %12d\n' total "$total" "$gztotal"
