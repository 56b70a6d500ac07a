#!/usr/bin/env bash
# Builds an instrumented tree (build/coverage: -O0, --coverage, no sanitizers),
# runs the whole test suite there and prints gcovr's line and branch summary of
# the library sources. Tests, benchmarks and the demo apps are not counted.
#
#   VELM_JOBS=1 scripts/coverage.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build/coverage"
mkdir -p "$dir"

cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELM_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="--coverage -O0" -DCMAKE_CXX_FLAGS="--coverage -O0" \
  -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage \
  > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
cmake --build "$dir" -j "${VELM_JOBS:-$(nproc)}"

# Counters from an earlier run would add up with this one, and notes of
# objects the build no longer makes (a source moved to another target) would
# count their lines as never run.
find "$dir" -name '*.gcda' -delete
(cd "$dir" && find . -name '*.gcno' | while read -r notes; do
  object=${notes#./}
  grep -qF "build ${object%.gcno}.o:" build.ninja || rm -f "$notes"
done)
# The tool test that lowers the file-size limit would leave the tool's counter
# files half written, and with them the counts of every later run.
GTEST_FILTER=-VelmFiles.*PastTheLimits* \
  ctest --test-dir "$dir" -j "${VELM_JOBS:-$(nproc)}" --output-on-failure || echo "coverage: some tests failed" >&2

cd "$dir"
gcovr --root "$here" --object-directory "$dir" \
  --exclude "$here/tests/" --exclude "$here/bench/" --exclude "$here/apps/" --exclude "$dir/" \
  --exclude-unreachable-branches --exclude-throw-branches \
  --gcov-ignore-parse-errors \
  --print-summary --txt "$dir/coverage.txt" -j "${VELM_JOBS:-$(nproc)}"
echo "coverage: per-file figures in $dir/coverage.txt"
