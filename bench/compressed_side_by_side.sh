#!/usr/bin/env bash
# The whole-hour waveform (1920x400) of one generated hour of 44.1 kHz stereo
# as FLAC, Ogg Vorbis and MP3, drawn by `velm render`, by ffmpeg's
# showwavespic and by audiowaveform, in one run.  Prints each run's time and
# peak memory, the bytes velm writes for each file (its decoded copy) and the
# ratios against the goal: velm at least 1.8 times faster than both peers.
# Then the time from opening the FLAC hour to its first picture, with the
# decode in the background (goal: under 0.3 s), and to the end of the decode.
# audiowaveform is built from its public source in ../shared/peers/ into
# build/peers/audiowaveform on the first run.
#
#   bench/compressed_side_by_side.sh [BUILD_DIR]   (default build/release; needs sox and
#                                                   ffmpeg, and audiowaveform's build
#                                                   packages: scripts/setup.sh --bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
tool="$build/apps/velm/velm"

. "$here/bench/measure.sh"
build_peer compressed_side_by_side
setup_hour compressed_side_by_side sox ffmpeg
echo "encoding the hour as FLAC, Ogg Vorbis and MP3..."
ffmpeg -v error -y -i "$hour" -c:a flac "$work/hour.flac"
ffmpeg -v error -y -i "$hour" -c:a libvorbis -q:a 5 "$work/hour.ogg"
ffmpeg -v error -y -i "$hour" -c:a libmp3lame -b:a 192k "$work/hour.mp3"
rm -f "$hour"
cat "$work"/hour.* > /dev/null

# written COMMAND...: the bytes the command and its children write (files,
# block file, pipes), from the accounting of a subshell of its own.
written() { ( "$@" > /dev/null 2>&1; sed -n 's/^wchar: //p' "/proc/$BASHPID/io" ); }

echo "1920x400 waveforms of the whole hour; the page cache is warm; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in flac ogg mp3; do
  file="$work/hour.$kind"
  measure "velm_$kind" "$tool" render "$file" -o "$work/velm.png" --size 1920x400 --lanes waveform
  measure "ffmpeg_$kind" ffmpeg -v error -y -i "$file" -filter_complex showwavespic=s=1920x400 -frames:v 1 \
    "$work/ffmpeg.png"
  measure "peer_$kind" "$peer" -q -i "$file" -o "$work/peer.png" -w 1920 -h 400 -z auto
  printf -v "bytes_$kind" '%s' "$(written "$tool" render "$file" -o "$work/velm.png" --size 1920x400 --lanes waveform)"
done

echo
for kind in flac ogg mp3; do
  velm_var="seconds_velm_$kind" ffmpeg_var="seconds_ffmpeg_$kind" peer_var="seconds_peer_$kind"
  bytes_var="bytes_$kind"
  verdict "$kind: ffmpeg time / velm time" "$(awk "BEGIN { print ${!ffmpeg_var} / ${!velm_var} }")" 1.8
  verdict "$kind: audiowaveform time / velm time" "$(awk "BEGIN { print ${!peer_var} / ${!velm_var} }")" 1.8
  printf '%-44s %6d MB (file %d MB)\n' "$kind: written by velm render" $((${!bytes_var} / 1048576)) \
    $(($(stat -c %s "$work/hour.$kind") / 1048576))
done

echo
QT_QPA_PLATFORM=offscreen "$build/bench/bench_first_picture" "$work/hour.flac" | tee "$work/first_picture"
verdict "flac: 0.3 s / open to first picture" \
  "$(awk '/open to first picture/ { print 300 / $(NF - 1) }' "$work/first_picture")" 1
