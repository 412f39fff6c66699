#!/usr/bin/env bash
# A scenario played in the window is heard as a player hears the game: the
# sound listens before the game starts, so the menu's music, which the first
# scene asks for in its very first step, reaches the device (openal-soft's
# wave device records what it mixes).
#   windowed_music.sh GLOOP ASSETS
set -u
gloop=$1 assets=$2
# Without a display the window would open on whatever SDL falls back to, if anything.
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || { echo "no display (run under xvfb-run): skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n[wave]\nfile=%s\n' "$dir/out.wav" >"$dir/alsoft.conf"
printf 'store PRIVACY 1\nstore ConsentSet 1\nstart\nwait 1.5\n' >"$dir/menu.scenario"
ALSOFT_CONF=$dir/alsoft.conf "$gloop" --scenario "$dir/menu.scenario" --realtime --assets "$assets" >"$dir/out.txt" ||
  { echo "gloop --scenario failed"; exit 1; }
grep -q '"sound":"BgMusic","play":true' "$dir/out.txt" || { echo "the menu never asked for its music"; exit 1; }
[ -s "$dir/out.wav" ] || { echo "the sound device recorded nothing"; exit 1; }
# 16-bit mono samples after the header: most of a second of them above the noise.
loud=$(od -An -v -t d2 -j 80 "$dir/out.wav" | tr -s ' ' '\n' | awk '$1 > 300 || $1 < -300 { n++ } END { print n + 0 }')
echo "$loud loud samples"
[ "$loud" -gt 8000 ] || { echo "the device heard (nearly) silence: the music was not played"; exit 1; }
