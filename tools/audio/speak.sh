#!/usr/bin/env bash
# Speaks one line of text into a WAV file, ready to be levelled:
#   speak.sh ENGINE TEXT_FILE OUT.wav PITCH TEMPO [ESPEAK_VOICE]
# ENGINE: festival (its HTS voice cmu_us_slt_arctic_hts), flite (its slt voice)
# or espeak-ng (the fallback). The text is read from the file, never from the
# command line. PITCH (cents) and TEMPO (a factor) shift the natural voices up
# and along for a bright, unhurried voice; espeak-ng takes them as its own -p
# (0-99) and -s (words per minute). Then sox trims the silence, warms and
# brightens the voice, adds a little room and resamples to 44.1 kHz.
set -euo pipefail
engine="$1" text="$2" out="$3" pitch="$4" tempo="$5" espeak_voice="${6:-en-us+f3}"
raw="$out.raw.wav" trimmed="$out.trim.wav"
trap 'rm -f "$raw" "$trimmed"' EXIT
case "$engine" in
  festival) text2wave -eval "(voice_cmu_us_slt_arctic_hts)" -o "$raw" "$text" >/dev/null ;;
  flite) flite -voice slt -f "$text" -o "$raw" ;;
  espeak-ng) espeak-ng -v "$espeak_voice" -p "$pitch" -s "$tempo" -w "$raw" -f "$text" ;;
  *) echo "speak: unknown voice engine \"$engine\"" >&2; exit 1 ;;
esac
shift_voice=()
[ "$engine" = espeak-ng ] || shift_voice=(pitch "$pitch" tempo -s "$tempo")
# Float out: the level is set afterwards, nothing clips on the way. The trim
# cuts where the voice is quiet but not silent: a short fade keeps that from clicking.
sox "$raw" -e floating-point -b 32 "$trimmed" remix - highpass 80 \
  silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse
sox "$trimmed" "$out" fade h 0.005 -0 0.04 "${shift_voice[@]}" bass +2 250 0.8q treble +3 4000 \
  pad 0.02 0.3 reverb 18 60 30 100 5 -7 rate -v 44100
