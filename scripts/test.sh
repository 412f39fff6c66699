#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, scenarios, the windowed
# pixel tests under a virtual display, and the page in headless Chromium; then
# the same native tests under ASan + UBSan (the sanitize preset), and a short
# run of every fuzz target (GLOOP_FUZZ_SECONDS each, all at once; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
cmake --preset default >/dev/null
cmake --build --preset default
scripts/web-build.sh
"${xvfb[@]}" ctest --preset default

# The page's and the Android package's tests drive the web build, which no native sanitizer sees.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
"${xvfb[@]}" ctest --preset sanitize -E '^(browser_page|android_package)$'

seconds=${GLOOP_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then scripts/fuzz.sh "$seconds"; fi
