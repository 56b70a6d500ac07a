#!/usr/bin/env bash
# Start-up: the 1920x400 waveform of one generated minute of 44.1 kHz stereo
# 16-bit WAV, drawn by `velm render` and by audiowaveform, the runs of the two
# interleaved.  Prints the median wall-clock and CPU time of each and the peak
# memory of one run, then the ratio against the goal: velm's median no slower
# than audiowaveform's.  audiowaveform is built from its public source in
# ../shared/peers/ into build/peers/audiowaveform on the first run.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]   (default build/release, 10 runs; needs sox and
#                                         audiowaveform's build packages: scripts/setup.sh --bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
runs=${2:-10}
tool="$build/apps/velm/velm"
. "$here/bench/measure.sh"
for needed in sox /usr/bin/time; do
  command -v "$needed" > /dev/null || { echo "startup: $needed is missing (scripts/setup.sh --bench)" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "startup: no $tool; build velm_tool first" >&2; exit 1; }
build_peer startup
work=$(mktemp -d "${TMPDIR:-/tmp}/velm-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 2 -b 16 "$work/minute.wav" synth 60 sine 440 pinknoise gain -6

velm=("$tool" render "$work/minute.wav" -o "$work/velm.png" --size 1920x400 --lanes waveform)
peer_run=("$peer" -q -i "$work/minute.wav" -o "$work/peer.png" -w 1920 -h 400 -z auto)

# once NAME COMMAND...: one run; appends its wall and CPU milliseconds to
# $work/NAME.wall and $work/NAME.cpu.
once() {
  local name=$1 TIMEFORMAT='%3R %3U %3S' times
  shift
  times=$({ time "$@" > /dev/null 2>&1; } 2>&1) || { echo "startup: $name failed" >&2; exit 1; }
  read -r wall user sys <<< "$times"
  awk -v w="$wall" 'BEGIN { print w * 1000 }' >> "$work/$name.wall"
  awk -v u="$user" -v s="$sys" 'BEGIN { print (u + s) * 1000 }' >> "$work/$name.cpu"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
peak_mb() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -1 | awk '{ print int($1 / 1024) }'; }

# One run of each first, so that both find their libraries in the page cache.
"${velm[@]}" > /dev/null 2>&1
"${peer_run[@]}" > /dev/null 2>&1
echo "1920x400 waveform of one minute, $runs runs each; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < runs; i++)); do
  once velm "${velm[@]}"
  once peer "${peer_run[@]}"
done
for name in velm peer; do
  if [ "$name" = velm ]; then command=("${velm[@]}"); else command=("${peer_run[@]}"); fi
  printf -v "median_$name" '%s' "$(median "$work/$name.wall")"
  median_var="median_$name"
  printf '%-14s median %6.1f ms wall, %6.1f ms CPU   peak memory %4d MB\n' "$name" "${!median_var}" \
    "$(median "$work/$name.cpu")" "$(peak_mb "${command[@]}")"
done
verdict "audiowaveform median / velm median" "$(awk "BEGIN { print $median_peer / $median_velm }")" 1
