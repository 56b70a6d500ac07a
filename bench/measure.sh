# Helpers sourced by the side-by-side scripts; they keep their files in $work.

# setup_hour SCRIPT TOOL...: checks that the tools and $tool are there, makes
# $work (removed on exit) and in it $hour, one hour of 44.1 kHz stereo 16-bit
# tones and noise, read once so that every run finds it in the page cache.
setup_hour() {
  local script=$1; shift
  for needed in "$@" /usr/bin/time; do
    command -v "$needed" > /dev/null || { echo "$script: $needed is missing (scripts/setup.sh --bench)" >&2; exit 1; }
  done
  [ -x "$tool" ] || { echo "$script: no $tool; build velm_tool first" >&2; exit 1; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/velm-$script.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  hour="$work/hour.wav"
  echo "making one hour of tones and noise (about 635 MB)..."
  sox -n -r 44100 -c 2 -b 16 "$hour" synth 3600 sine 440 pinknoise gain -6
  cat "$hour" > /dev/null
}

# measure NAME COMMAND...: runs the command under /usr/bin/time -v and keeps
# its wall-clock seconds and peak resident kilobytes in seconds_NAME, kb_NAME.
measure() {
  local name=$1; shift
  /usr/bin/time -v -o "$work/time.$name" "$@" > /dev/null 2> "$work/err.$name" ||
    { echo "bench: $name failed:" >&2; cat "$work/err.$name" >&2; exit 1; }
  local clock kb cpu
  clock=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$work/time.$name")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.$name")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.$name")
  # h:mm:ss or m:ss.cc to seconds
  printf -v "seconds_$name" '%s' "$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<< "$clock")"
  printf -v "kb_$name" '%s' "$kb"
  local seconds_var="seconds_$name"
  printf '%-18s %7.2f s (CPU %6.2f s)   peak memory %6d MB\n' "$name" "${!seconds_var}" "$cpu" $((kb / 1024))
}

# verdict LABEL RATIO GOAL: RATIO against GOAL, "met" or "missed".
verdict() {
  awk -v label="$1" -v ratio="$2" -v goal="$3" \
    'BEGIN { printf "%-44s %6.2fx (goal %sx) %s\n", label, ratio, goal, (ratio >= goal ? "met" : "MISSED") }'
}

# build_peer SCRIPT: sets $peer to audiowaveform, built from its public source
# in ../shared/peers/ into build/peers/audiowaveform on the first call.
build_peer() {
  local source build_dir
  source=$(cd "$here/.." && pwd)/shared/peers/audiowaveform-1.10.3
  build_dir="$here/build/peers/audiowaveform"
  peer="$build_dir/audiowaveform"
  [ -x "$peer" ] && return
  [ -d "$source" ] || { echo "$1: no $source" >&2; exit 1; }
  echo "building audiowaveform into $build_dir..."
  { cmake -S "$source" -B "$build_dir" -DENABLE_TESTS=0 -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build_dir" -j "${VELM_JOBS:-1}"; } > "$here/build/peers-audiowaveform.log" 2>&1 ||
    { echo "$1: audiowaveform did not build; see $here/build/peers-audiowaveform.log" >&2; exit 1; }
}
