#!/usr/bin/env bash
# Prints a sound file's EBU R128 integrated loudness (LUFS), true peak (dBTP)
# and loudest momentary loudness (LUFS, the loudest 400 ms):
#   loudness.sh FILE        ->  "-16.0 -3.2 -14.1"
# Clips shorter than one 400 ms gating block are measured padded with silence to
# 0.4 s, so a click counts as one block holding the whole click.
set -euo pipefail
file="$1"
command -v ffmpeg >/dev/null || { echo "loudness: ffmpeg is missing: apt-get install ffmpeg" >&2; exit 1; }
report=$(ffmpeg -hide_banner -nostats -nostdin -i "$file" -af "apad=whole_dur=0.4,ebur128=peak=true" -f null - 2>&1) || {
  echo "loudness: ffmpeg cannot read $file" >&2
  exit 1
}
# A line per 100 ms with "M: -14.1" (the momentary loudness), then the summary:
# "I: -16.0 LUFS" and, under "True peak:", "Peak: -3.2 dBFS".
printf '%s\n' "$report" | awk '
  /Summary:/ { summary = 1 }
  !summary { for (k = 1; k < NF; k++) if ($k == "M:" && (m == "" || $(k + 1) + 0 > m + 0)) m = $(k + 1) }
  summary && $1 == "I:" { i = $2 }
  summary && $1 == "Peak:" { tp = $2 }
  END {
    if (i == "" || tp == "" || m == "") exit 1
    print i, tp, m
  }' || { echo "loudness: no EBU R128 summary for $file" >&2; exit 1; }
