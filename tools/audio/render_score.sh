#!/usr/bin/env bash
# Plays a score (ABC notation) on a General MIDI soundfont into a mono WAV,
# ready to be levelled:
#   render_score.sh SCORE.abc OUT.wav SOUNDFONT RATE
# abc2midi turns the score into MIDI, fluidsynth renders it. A score with a
# "% loop SECONDS" line is a loop of exactly that length: what rings on past
# the end (release, reverb) is laid over its start, so the two ends meet.
# Otherwise the silence after the last note is trimmed.
set -euo pipefail
score="$1" out="$2" soundfont="$3" rate="$4"
midi="$out.mid" raw="$out.raw.wav" trimmed="$out.trim.wav"
trap 'rm -f "$midi" "$raw" "$trimmed" "$out".[0-9]*.wav' EXIT
# abc2midi reports faults on stdout and still exits 0.
log=$(abc2midi "$score" -o "$midi" 2>&1) || true
if printf '%s\n' "$log" | grep -qiE '^(error|warning)'; then
  printf '%s\n' "$log" | grep -iE '^(error|warning)' | sed "s|^|$score: |" >&2
  exit 1
fi
[ -s "$midi" ] || { echo "$score: abc2midi wrote no MIDI" >&2; exit 1; }
# Float out: the level is set afterwards, nothing clips on the way. Only the
# instruments the score uses are loaded from the soundfont.
fluidsynth -n -i -q -o synth.dynamic-sample-loading=1 -o audio.file.format=float -r "$rate" -g 0.5 \
  -F "$raw" "$soundfont" "$midi" >/dev/null
loop=$(sed -n 's/^%[ \t]*loop[ \t]\{1,\}\([0-9.]\{1,\}\).*/\1/p' "$score" | head -n 1)
if [ -n "$loop" ]; then
  samples=$(awk "BEGIN { printf \"%d\", $loop * $rate + 0.5 }")
  total=$(soxi -s "$raw")
  if [ "$total" -lt "$samples" ]; then
    echo "$score: the score is shorter than its loop of $loop s" >&2
    exit 1
  fi
  # Cut the render into loop-long pieces and lay them over each other.
  pieces=()
  for ((start = 0, k = 0; start < total; start += samples, k++)); do
    sox -V1 "$raw" -e floating-point -b 32 "$out.$k.wav" remix - trim "${start}s" "${samples}s" pad 0 "$samples"s trim 0 "${samples}s"
    pieces+=(-v 1 "$out.$k.wav")
  done
  if [ "$k" -eq 1 ]; then mv "$out.0.wav" "$out"; else sox -m "${pieces[@]}" "$out"; fi
else
  sox -V1 "$raw" -e floating-point -b 32 "$trimmed" remix - reverse silence 1 0.002 -70d reverse
  sox "$trimmed" "$out" fade h 0 -0 0.01
fi
