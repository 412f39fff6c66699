#!/usr/bin/env bash
# Speaks one line of text into a WAV file, ready to be levelled:
#   speak.sh ENGINE TEXT_FILE OUT.wav HALF_TONES WIDEN RISE SYLLABLES_PER_SECOND [GLOOP_VOICE | ESPEAK_VOICE]
# ENGINE: festival (its HTS voice cmu_us_slt_arctic_hts: festival makes the
# labels, gloop-voice speaks them with the voice's own controls), flite (its slt
# voice, its own f0 and duration controls) or espeak-ng (the fallback). The
# synthesiser itself raises the pitch by HALF_TONES, widens its contour around
# its mean WIDEN times, lifts it by up to RISE semitones over the stressed
# syllable (festival only) and speaks at most SYLLABLES_PER_SECOND (festival holds
# the vowels longer; the others, which cannot count syllables, slow down by the
# rate they speak at, about 5 a second): no signal is pitch-shifted or
# stretched after it, which would move the formants and blur the words. The text is read from the file, never from the command line.
# Then sox cuts the silence around the line, keeping 30 ms either side of where
# the voice starts and ends so that soft onsets and endings ("h", a final "t")
# stay, and resamples to 44.1 kHz.
set -euo pipefail
engine="$1" text="$2" out="$3" half_tones="$4" widen="$5" rise="$6" rate="$7" extra="${8:-}"
raw="$out.raw.wav" labels="$out.lab" here="$(cd "$(dirname "$0")" && pwd)"
trap 'rm -f "$raw" "$labels"' EXIT
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }
case "$engine" in
  festival)
    [ -x "$extra" ] || { echo "speak: festival's lines are spoken by gloop-voice, not found at \"$extra\"" >&2; exit 1; }
    # festival reports a Scheme error and still exits 0: the labels are checked.
    rm -f "$labels"
    GLOOP_TEXT="$text" GLOOP_LABELS="$labels" festival -b "$here/hts_labels.scm" >/dev/null
    [ -s "$labels" ] || { echo "speak: festival made no labels for $text" >&2; exit 1; }
    "$extra" /usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice \
      "$labels" "$raw" --half-tones "$half_tones" --widen "$widen" --rise "$rise" \
      --syllables-per-second "$rate"
    ;;
  flite)
    # slt's own pitch is about 170 Hz, spread about 20 Hz.
    flite -voice slt -f "$text" -o "$raw" --setf duration_stretch="$(calc "5 / $rate")" \
      --setf int_f0_target_mean="$(calc "170 * 2 ^ ($half_tones / 12)")" \
      --setf int_f0_target_stddev="$(calc "20 * $widen * 2 ^ ($half_tones / 12)")"
    ;;
  espeak-ng)
    # espeak-ng's pitch (0-99, 50 its own), range (0-99, 50) and words a minute (175).
    espeak-ng -v "${extra:-en-us+f3}" -p "$(calc "50 + 4 * $half_tones")" \
      -s "$(calc "175 * $rate / 5")" -w "$raw" -f "$text"
    ;;
  *) echo "speak: unknown voice engine \"$engine\"" >&2; exit 1 ;;
esac
# Where the voice starts and ends: the first sound above -50 dBFS from either end.
length=$(soxi -D "$raw")
lead=$(calc "$length - $(sox "$raw" -n silence 1 0.005 -50d stat 2>&1 | awk '/^Length/ { print $3 }')")
tail=$(calc "$length - $(sox "$raw" -n reverse silence 1 0.005 -50d stat 2>&1 | awk '/^Length/ { print $3 }')")
from=$(calc "($lead > 0.03) ? $lead - 0.03 : 0")
to=$(calc "$length - (($tail > 0.03) ? $tail - 0.03 : 0)")
awk "BEGIN { exit !($to - $from > 0.05) }" || { echo "speak: $text came out silent" >&2; exit 1; }
# Float out: the level is set afterwards, nothing clips on the way. A short fade
# at each end, inside the 30 ms kept, so the cut never clicks. 0.1 s before the
# first sound in all: the music's dip under a voice starts when the game asks
# for the line and is down by the time it is heard.
sox "$raw" -e floating-point -b 32 "$out" remix - highpass 80 trim "$from" "=$to" fade h 0.01 -0 0.02 \
  pad 0.07 0.1 rate -v 44100
