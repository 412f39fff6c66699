#!/bin/sh
# Serves the built page on http://localhost:PORT/ (default 8080). localhost
# counts as a secure origin, so the service worker and offline play work.
#   scripts/web-serve.sh [PORT] [SITE_DIR]
set -eu
cd "$(dirname "$0")/.."
port="${1:-8080}"
site="${2:-build/web/site}"
case "$port" in
  ''|*[!0-9]*) echo "web-serve: the port must be a number, not '$port'" >&2; exit 2 ;;
esac
[ -f "$site/index.html" ] || { echo "web-serve: no page in $site: run scripts/web-build.sh first" >&2; exit 1; }
echo "web-serve: http://localhost:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
