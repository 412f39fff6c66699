#!/usr/bin/env bash
# Measures every built sound (EBU R128, ffmpeg) against the levels it was built to:
#   sound_levels.sh ASSETS_DIR LEVELS_FILE [EXT]
# - each voice within 1 LU of the voice level (so within 2 LU of each other)
# - every other sound within 2 LU of its class's level, the music within 1 LU
# - the music's level a set 10 LU under the voices'
# - no true peak above -1 dBTP
# Exit 77 (a skip for ctest) when ASSETS_DIR holds no built sounds.
set -euo pipefail
assets="$1" levels="$2" ext="${3:-wav}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
manifest="$assets/manifest.json"
[ -f "$manifest" ] || { echo "sound levels: no $manifest (build the assets first): skipped"; exit 77; }

declare -A level
while read -r class lufs _; do
  case "$class" in ''|'#'*) continue ;; esac
  level[$class]=$lufs
done <"$levels"
# gloop-manifest writes one "name": "class" pair a line under "classes".
mapfile -t pairs < <(sed -n '/"classes"/,/}/s/^ *"\([^"]*\)": *"\([^"]*\)".*/\1 \2/p' "$manifest")
[ ${#pairs[@]} -gt 0 ] || { echo "sound levels: $manifest names no sound classes"; exit 1; }

failed=0 voices=0 music=0
fail() { echo "FAIL  $*"; failed=$((failed + 1)); }
off_by_more() { awk "BEGIN { d = $1 - ($2); exit !(d > $3 || d < -$3) }"; }
above() { awk "BEGIN { exit !($1 > $2) }"; }

if off_by_more "${level[music]}" "${level[voice]} - 10" 0.01; then
  fail "levels.txt: music at ${level[music]} LUFS is not 10 LU under the voices' ${level[voice]}"
fi
printf '%-10s %-7s %8s %8s %8s\n' sound class target LUFS dBTP
for pair in "${pairs[@]}"; do
  read -r name class <<<"$pair"
  file="$assets/audio/$name.$ext"
  [ -n "${level[$class]:-}" ] || { fail "$name: class $class has no level in $levels"; continue; }
  read -r lufs peak < <("$root/tools/audio/loudness.sh" "$file")
  printf '%-10s %-7s %8s %8s %8s\n' "$name" "$class" "${level[$class]}" "$lufs" "$peak"
  tolerance=2
  case "$class" in voice) tolerance=1; voices=$((voices + 1)) ;; music) tolerance=1; music=$((music + 1)) ;; esac
  off_by_more "$lufs" "${level[$class]}" "$tolerance" && fail "$name: $lufs LUFS, not within $tolerance LU of $class's ${level[$class]}"
  above "$peak" -1 && fail "$name: true peak $peak dBTP, above -1"
done
[ "$voices" -gt 0 ] || fail "no voices were measured"
[ "$music" -gt 0 ] || fail "no music was measured"
echo "$(( ${#pairs[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
