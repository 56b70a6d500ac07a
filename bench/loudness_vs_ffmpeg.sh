#!/usr/bin/env bash
# Loudness from `velm info` beside ffmpeg's ebur128 filter on generated files:
# a 1 kHz sine at -23 dBFS, pink noise, and a programme with quiet and loud
# parts.  Prints both integrated loudness and loudness range of each file and
# fails when any figure differs by more than 0.1 LU (both tools print one
# decimal, so the comparison is of rounded figures).
#
#   bench/loudness_vs_ffmpeg.sh [BUILD_DIR]   (default build/release; needs sox,
#                                              ffmpeg from scripts/setup.sh --bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
tool="$build/apps/velm/velm"
for needed in sox ffmpeg; do
  command -v "$needed" > /dev/null || { echo "loudness_vs_ffmpeg: $needed is missing (scripts/setup.sh --bench)" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "loudness_vs_ffmpeg: no $tool; build velm_tool first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-loudness.XXXXXX")
trap 'rm -rf "$work"' EXIT

synth() { sox -n -r 48000 -c 2 -b 24 "$work/$1" synth "${@:2}"; }
synth sine.wav 20 sine 1000 gain -23
synth pink.wav 30 pinknoise gain -18
synth quiet.wav 15 pinknoise gain -40
synth loud.wav 10 sine 440 sine 554 gain -14
synth middle.wav 15 pinknoise gain -24
sox "$work/quiet.wav" "$work/loud.wav" "$work/middle.wav" "$work/quiet.wav" "$work/programme.wav"

status=0
printf '%-16s %22s %22s\n' file "integrated LUFS" "range LU"
printf '%-16s %10s %11s %10s %11s\n' "" velm ffmpeg velm ffmpeg
for name in sine pink programme; do
  file="$work/$name.wav"
  read -r v_i v_lra < <("$tool" info "$file" |
    sed -n 's/^loudness: integrated \([-0-9.inf]*\) LUFS, range \([-0-9.inf]*\) LU.*/\1 \2/p')
  summary=$(ffmpeg -nostats -hide_banner -i "$file" -af ebur128=framelog=verbose -f null - 2>&1 |
    sed -n '/Summary:/,$p')
  f_i=$(awk '$1 == "I:" { print $2 }' <<< "$summary")
  f_lra=$(awk '$1 == "LRA:" { print $2 }' <<< "$summary")
  printf '%-16s %10s %11s %10s %11s' "$name" "${v_i:-?}" "${f_i:-?}" "${v_lra:-?}" "${f_lra:-?}"
  if awk -v a="$v_i" -v b="$f_i" -v c="$v_lra" -v d="$f_lra" \
      'BEGIN { di = a - b; dr = c - d; exit !(a != "" && c != "" && di <= 0.1001 && di >= -0.1001 &&
                                              dr <= 0.1001 && dr >= -0.1001) }'; then
    echo "   agree"
  else
    echo "   DIFFER by more than 0.1 LU"
    status=1
  fi
done
exit "$status"
