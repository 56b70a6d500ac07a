#!/usr/bin/env bash
# The velm tool beside common command-line tools on one hour of 44.1 kHz
# stereo 16-bit WAV: the whole-hour waveform at 1920x400 against ffmpeg's
# showwavespic, and the whole-hour spectrogram at 1920 columns (each column
# the mean of its frames, as velm render draws by default) against sox with
# 513 frequency rows.  Prints each run's time and peak memory, then the ratios
# against the goals: waveform at least 4 times faster than ffmpeg with at most
# an eighth of its peak memory; spectrogram at least 5 times faster than sox.
#
#   bench/side_by_side.sh [--spectrogram] [BUILD_DIR]
#     default build/release; needs sox, and ffmpeg unless --spectrogram
#     (scripts/setup.sh --bench); --spectrogram compares the spectrograms only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
waveform=1
if [ "${1:-}" = --spectrogram ]; then waveform=0; shift; fi
build=${1:-$here/build/release}
tool="$build/apps/velm/velm"
. "$here/bench/measure.sh"
if [ "$waveform" = 1 ]; then setup_hour side_by_side sox ffmpeg; else setup_hour side_by_side sox; fi

echo "1920x400 pictures of the whole hour; the page cache is warm; load: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$waveform" = 1 ]; then
  measure velm_waveform "$tool" render "$hour" -o "$work/velm_waveform.png" --size 1920x400 --lanes waveform
  measure ffmpeg_waveform ffmpeg -v error -y -i "$hour" -filter_complex showwavespic=s=1920x400 -frames:v 1 \
    "$work/ffmpeg_waveform.png"
fi
measure velm_spectrogram "$tool" render "$hour" -o "$work/velm_spectrogram.png" --size 1920x400 --lanes spectrogram
measure sox_spectrogram sox "$hour" -n spectrogram -x 1920 -y 513 -o "$work/sox_spectrogram.png"

echo
if [ "$waveform" = 1 ]; then
  verdict "waveform: ffmpeg time / velm time" "$(awk "BEGIN { print $seconds_ffmpeg_waveform / $seconds_velm_waveform }")" 4
  verdict "waveform: ffmpeg memory / velm memory" "$(awk "BEGIN { print $kb_ffmpeg_waveform / $kb_velm_waveform }")" 8
fi
verdict "spectrogram: sox time / velm time" "$(awk "BEGIN { print $seconds_sox_spectrogram / $seconds_velm_spectrogram }")" 5
