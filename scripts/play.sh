#!/usr/bin/env bash
# Builds the game and starts it: the window when there is a display, else the
# simulator on the demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
GLOOP_WEB=0 scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [ -x build/default/game/gloop ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/game/gloop "$@"
fi
echo "play: no display here; playing the demo scenario in the simulator" >&2
exec build/default/game/gloop-sim --assets assets/demo assets/demo/demo.scenario
