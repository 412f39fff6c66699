#!/usr/bin/env bash
# Measures every built sound (EBU R128, ffmpeg) against the levels it was built to:
#   sound_levels.sh ASSETS_DIR LEVELS_FILE [EXT]
# - each voice within 1 LU of the voice level (so within 2 LU of each other)
# - every other sound within 2 LU of its class's level, the music within 1 LU
#   (by the class's measure: integrated, or its loudest moment for "momentary")
# - the music's level a set 10 LU under the voices'
# - no true peak above -1 dBTP
# - every sound but the voices and the music at its loudest moment 3 LU or more
#   under the quietest voice's loudest moment, and those of one class within 2 LU
#   of each other
# Exit 77 (a skip for ctest) when ASSETS_DIR holds no built sounds.
set -euo pipefail
assets="$1" levels="$2" ext="${3:-wav}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
manifest="$assets/manifest.json"
[ -f "$manifest" ] || { echo "sound levels: no $manifest (build the assets first): skipped"; exit 77; }

declare -A level measure
while read -r class lufs how _; do
  case "$class" in ''|'#'*) continue ;; esac
  level[$class]=$lufs
  measure[$class]=integrated
  [ "$how" = momentary ] && measure[$class]=momentary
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
declare -A loudest quietest moment
quietest_voice=""
printf '%-10s %-7s %8s %8s %8s %9s\n' sound class target LUFS dBTP momentary
for pair in "${pairs[@]}"; do
  read -r name class <<<"$pair"
  file="$assets/audio/$name.$ext"
  [ -n "${level[$class]:-}" ] || { fail "$name: class $class has no level in $levels"; continue; }
  read -r lufs peak momentary < <("$root/tools/audio/loudness.sh" "$file")
  printf '%-10s %-7s %8s %8s %8s %9s\n' "$name" "$class" "${level[$class]}" "$lufs" "$peak" "$momentary"
  moment["$name"]=$momentary
  if [ "$class" = voice ]; then
    if [ -z "$quietest_voice" ] || above "$quietest_voice" "$momentary"; then quietest_voice=$momentary; fi
  elif [ "$class" != music ]; then
    if [ -z "${loudest[$class]:-}" ] || above "$momentary" "${loudest[$class]}"; then loudest[$class]=$momentary; fi
    if [ -z "${quietest[$class]:-}" ] || above "${quietest[$class]}" "$momentary"; then quietest[$class]=$momentary; fi
  fi
  [ "${measure[$class]}" = momentary ] && lufs=$momentary
  tolerance=2
  case "$class" in voice) tolerance=1; voices=$((voices + 1)) ;; music) tolerance=1; music=$((music + 1)) ;; esac
  off_by_more "$lufs" "${level[$class]}" "$tolerance" && fail "$name: $lufs LUFS, not within $tolerance LU of $class's ${level[$class]}"
  above "$peak" -1 && fail "$name: true peak $peak dBTP, above -1"
done
for class in "${!loudest[@]}"; do
  above "${loudest[$class]}" "$quietest_voice - 3" &&
    fail "$class: at its loudest ${loudest[$class]} LUFS, not 3 LU under the quietest voice's $quietest_voice"
  off_by_more "${loudest[$class]}" "${quietest[$class]}" 2 &&
    fail "$class: its sounds at their loudest from ${quietest[$class]} to ${loudest[$class]} LUFS, more than 2 LU apart"
done
[ "$voices" -gt 0 ] || fail "no voices were measured"
[ "$music" -gt 0 ] || fail "no music was measured"
echo "$(( ${#pairs[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
