#!/usr/bin/env bash
# `velm info` and `velm convert` beside sox and ffmpeg on one generated hour of
# 44.1 kHz stereo 16-bit WAV, in one run: info against `sox FILE -n stats`
# (goal: at least 3 times faster), and the 44.1 -> 48 kHz conversion's time and
# peak memory against `ffmpeg -af aresample=resampler=soxr` when ffmpeg is
# installed (goals: 1.5 times faster, under 64 MB), and WAV -> FLAC against
# ffmpeg (goal: at least as fast).
#
#   bench/info_and_convert.sh [BUILD_DIR]   (default build/release; needs sox;
#                                            ffmpeg from scripts/setup.sh --bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
tool="$build/apps/velm/velm"
. "$here/bench/measure.sh"
setup_hour info_and_convert sox
echo "the page cache is warm; load: $(cut -d' ' -f1-3 /proc/loadavg)"

measure velm_info "$tool" info "$hour"
measure sox_stats sox "$hour" -n stats
measure velm_48k "$tool" convert "$hour" "$work/velm_48k.wav" --rate 48000
rm -f "$work/velm_48k.wav"
measure velm_flac "$tool" convert "$hour" "$work/velm.flac"
rm -f "$work/velm.flac"
if command -v ffmpeg > /dev/null; then
  measure ffmpeg_48k ffmpeg -v error -y -i "$hour" -af aresample=resampler=soxr -ar 48000 -c:a pcm_s16le \
    "$work/ffmpeg_48k.wav"
  rm -f "$work/ffmpeg_48k.wav"
  measure ffmpeg_flac ffmpeg -v error -y -i "$hour" "$work/ffmpeg.flac"
fi

echo
verdict "info: sox stats time / velm info time" "$(awk "BEGIN { print $seconds_sox_stats / $seconds_velm_info }")" 3
echo "convert --rate 48000: peak memory $((kb_velm_48k / 1024)) MB (goal under 64 MB)"
if [ -n "${seconds_ffmpeg_48k:-}" ]; then
  verdict "44.1k->48k: ffmpeg time / velm time" "$(awk "BEGIN { print $seconds_ffmpeg_48k / $seconds_velm_48k }")" 1.5
  verdict "WAV->FLAC: ffmpeg time / velm time" "$(awk "BEGIN { print $seconds_ffmpeg_flac / $seconds_velm_flac }")" 1
fi
