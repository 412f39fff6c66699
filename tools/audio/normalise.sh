#!/usr/bin/env bash
# Brings a sound to a loudness with its true peak under a ceiling, and writes it
# as 16-bit mono PCM:
#   normalise.sh IN OUT LUFS CEILING_DBTP RATE [once|loop] [integrated|momentary]
# The loudness is the integrated one, or with "momentary" its loudest 400 ms
# (for short effects, whose peaks are what is heard against the voices).
# A plain gain first; a one-shot whose peaks would pass the ceiling also goes
# through a look-ahead limiter (the gain is then raised again to make up for
# it). A loop is only ever scaled: a limiter's state would differ at its seam.
set -euo pipefail
in="$1" out="$2" target="$3" ceiling="$4" rate="$5" mode="${6:-once}" measure="${7:-integrated}"
here="$(cd "$(dirname "$0")" && pwd)"
command -v ffmpeg >/dev/null || { echo "normalise: ffmpeg is missing: apt-get install ffmpeg" >&2; exit 1; }
name="$(basename "$out")"
tmp="$out.tmp.wav"
trap 'rm -f "$tmp"' EXIT

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
le() { awk "BEGIN { exit !($1 <= $2) }"; }

# LUFS by the chosen measure, and the true peak.
measured() {
  local i tp m
  read -r i tp m < <("$here/loudness.sh" "$1")
  if [ "$measure" = momentary ]; then echo "$m $tp"; else echo "$i $tp"; fi
}
case "$measure" in integrated | momentary) ;; *) echo "normalise: measure \"$measure\": integrated or momentary" >&2; exit 1 ;; esac
read -r level peak < <(measured "$in") || true
[ -n "${peak:-}" ] || { echo "normalise: cannot measure $in" >&2; exit 1; }
if le "$level" -69; then
  echo "normalise: $in is silent (${level} LUFS)" >&2
  exit 1
fi
gain=$(calc "$target - ($level)")
limit=""  # dB below full scale where the limiter holds the samples; none yet
for round in 1 2 3 4 5 6 7 8 9 10 11 12; do
  filters="volume=${gain}dB"
  [ -n "$limit" ] && filters="$filters,alimiter=limit=$(calc "10 ^ ($limit / 20)"):level=false:latency=true:attack=1:release=40"
  # bitexact: no encoder tag, so an unchanged sound is an unchanged file.
  ffmpeg -hide_banner -loglevel error -nostdin -y -i "$in" -af "$filters" -ac 1 -ar "$rate" \
    -c:a pcm_s16le -fflags +bitexact -flags:a +bitexact -map_metadata -1 "$tmp"
  read -r level peak < <(measured "$tmp")
  [ -z "${GLOOP_NORMALISE_TRACE:-}" ] || echo "round $round: gain $gain limit ${limit:-none}: $level LUFS $peak dBTP" >&2
  if le "$peak" "$ceiling" && le "$(calc "($level) - ($target)")" 0.2 && le "$(calc "($target) - ($level)")" 0.2; then
    mv "$tmp" "$out"
    echo "normalise: $name at $level LUFS ($measure), true peak $peak dBTP (gain ${gain} dB${limit:+, limited at $limit dBFS})"
    exit 0
  fi
  if ! le "$peak" "$ceiling"; then
    if [ "$mode" = loop ]; then
      echo "normalise: the loop $name would peak at $peak dBTP at $target LUFS (ceiling $ceiling): give its class a lower level" >&2
      exit 1
    fi
    limit=$(calc "${limit:-0} - ($peak - ($ceiling)) - 0.3")
  fi
  gain=$(calc "$gain + ($target) - ($level)")
done
echo "normalise: $name does not settle at $target LUFS under $ceiling dBTP (last: $level LUFS, $peak dBTP)" >&2
exit 1
