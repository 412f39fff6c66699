#!/usr/bin/env bash
# Prints a sound file's EBU R128 integrated loudness (LUFS) and true peak (dBTP):
#   loudness.sh FILE        ->  "-16.0 -3.2"
# Clips shorter than one 400 ms gating block are measured padded with silence to
# 0.4 s, so a click counts as one block holding the whole click.
set -euo pipefail
file="$1"
command -v ffmpeg >/dev/null || { echo "loudness: ffmpeg is missing: apt-get install ffmpeg" >&2; exit 1; }
report=$(ffmpeg -hide_banner -nostats -nostdin -i "$file" -af "apad=whole_dur=0.4,ebur128=peak=true" -f null - 2>&1) || {
  echo "loudness: ffmpeg cannot read $file" >&2
  exit 1
}
# The summary comes last: "I: -16.0 LUFS" and, under "True peak:", "Peak: -3.2 dBFS".
printf '%s\n' "$report" | awk '
  /Summary:/ { summary = 1 }
  summary && $1 == "I:" { i = $2 }
  summary && $1 == "Peak:" { tp = $2 }
  END {
    if (i == "" || tp == "") exit 1
    print i, tp
  }' || { echo "loudness: no EBU R128 summary for $file" >&2; exit 1; }
