#!/usr/bin/env bash
# Installs the built tree into a fresh prefix and uses it as a shell developer
# would: a CMake project with find_package(velm), a program compiled with
# pkg-config, the velm tool and the Lua module, none with LD_LIBRARY_PATH.
#
#   consumer_test.sh BUILD_DIR SOURCE_DIR [SANITIZER_RUNTIME]
set -euo pipefail
build=$1
here=$2/tests/install
runtime=${3:-}
# Runs a consumer; an instrumented library needs its runtime loaded first.
run() {
  if [ -n "$runtime" ]; then
    LD_PRELOAD=$runtime ASAN_OPTIONS=detect_leaks=0 "$@"
  else
    "$@"
  fi
}
unset LD_LIBRARY_PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
libdir=$(dirname "$(find "$prefix" -name 'libvelm.so' | head -n 1)")

# Only public headers are installed.
if find "$prefix/include" -name '*_internal.h' -o -name 'drawing.h' -o -name 'qttimerhost.h' | grep .; then
  echo "internal headers were installed" >&2
  exit 1
fi

cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/configure.log"
cmake --build "$work/cmake" > "$work/build.log"
run "$work/cmake/consumer" | grep -q '^libvelm [0-9]*: 8000 Hz, 0 samples$'

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046  # pkg-config answers a list of words
cc -o "$work/pkgconfig_consumer" "$here/consumer/consumer.c" $(pkg-config --cflags --libs velm)
run "$work/pkgconfig_consumer" | grep -q ': 8000 Hz, 0 samples$'

"$prefix/bin/velm" version | grep -q libvelm

run lua5.1 -e "package.cpath = '$libdir/?.so;' .. package.cpath
  local velm = require 'libvelm'
  local doc = assert(velm:new('AUTO[sr=8000,nc=1]'))
  print(tostring(doc))" | grep -q '^VELMAUDIO object'
echo "install consumer: ok"
