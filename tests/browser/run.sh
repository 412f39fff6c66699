#!/bin/sh
# Runs the browser tests against the built page (scripts/web-build.sh makes it).
#   tests/browser/run.sh [SITE_DIR [SHOTS_DIR]]
# Exit 77 (a skip for ctest) when there is no page built yet.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build/web/site}"
shots="${2:-$root/build/web/browser-shots}"
command -v node >/dev/null || { echo "browser tests: node is missing: apt-get install nodejs npm" >&2; exit 1; }
if [ ! -f "$site/index.html" ]; then
  echo "browser tests: no page in $site (run scripts/web-build.sh first): skipped" >&2
  exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  # playwright-core only: the browser is Debian's chromium, never a download.
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
cd "$here"
status=0
for t in page_test.mjs sound_test.mjs offline_test.mjs art_test.mjs phone_test.mjs progress_test.mjs; do
  node "$t" "$site" "$shots" || status=1
done
# Only on a site with compressed sets of art pages (77: none here).
node texture_sets_test.mjs "$site" "$shots" || [ $? -eq 77 ] || status=1
exit $status
