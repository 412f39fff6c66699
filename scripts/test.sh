#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, scenarios, the windowed
# pixel tests under a virtual display, and the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
scripts/web-build.sh
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset default
