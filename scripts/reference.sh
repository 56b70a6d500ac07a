#!/usr/bin/env bash
# Builds the HTML API reference of the public headers into build/reference/html
# and fails on any warning: an undocumented call, type, constant or field, or a
# malformed comment.
#
#   scripts/reference.sh            (needs doxygen: scripts/setup.sh installs it)
#
# The public headers are the installed ones: every header of the library's
# folders except those cmake/private_headers.txt keeps back.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/build/reference
mkdir -p "$out"

cd "$here"
mapfile -t headers < <(find outside platform core edit render control sound widgets persist -name '*.h' |
  grep -v -E -f cmake/private_headers.txt | sort)

cat > "$out/Doxyfile" <<DOXYFILE
PROJECT_NAME           = libvelm
PROJECT_BRIEF          = "Core library of an audio editor: the C API"
OUTPUT_DIRECTORY       = $out
INPUT                  = ${headers[*]}
FULL_PATH_NAMES        = YES
STRIP_FROM_PATH        = $here
STRIP_FROM_INC_PATH    = $here
OPTIMIZE_OUTPUT_FOR_C  = YES
JAVADOC_AUTOBRIEF      = YES
DISTRIBUTE_GROUP_DOC   = YES
EXTRACT_ALL            = NO
EXTRACT_STATIC         = NO
ENABLE_PREPROCESSING   = YES
MACRO_EXPANSION        = YES
EXPAND_ONLY_PREDEF     = YES
PREDEFINED             = VELM_API= AUDIO_API= BL_API= DSPB_API= "BL_PRINTF(a,b)=" "__attribute__(x)=" \
                         VELM_EXTERN_C_BEGIN= VELM_EXTERN_C_END=
QUIET                  = YES
WARNINGS               = YES
WARN_IF_UNDOCUMENTED   = YES
WARN_IF_DOC_ERROR      = YES
WARN_NO_PARAMDOC       = NO
WARN_LOGFILE           = $out/warnings.log
GENERATE_HTML          = YES
GENERATE_LATEX         = NO
SEARCHENGINE           = NO
HAVE_DOT               = NO
DOXYFILE

# Doxygen only lists the calls of a header that documents itself (@file).
missing=()
for h in "${headers[@]}"; do
  if grep -q -E '^\s*(VELM|AUDIO|BL|DSPB)_API\b' "$h" && ! grep -q '@file' "$h"; then missing+=("$h"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "reference: no @file comment in ${missing[*]}" >&2
  exit 1
fi

doxygen "$out/Doxyfile"

# Every warning fails: calls, types, constants and fields are all documented.
if [ -s "$out/warnings.log" ]; then
  cat "$out/warnings.log" >&2
  echo "reference: $(wc -l < "$out/warnings.log") warnings (see $out/warnings.log)" >&2
  exit 1
fi
echo "reference: $out/html/index.html"
