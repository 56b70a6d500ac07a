#!/usr/bin/env bash
# Keeps the order of the source folders: a file may include headers of its own
# folder and of the folders below it, never of one above or beside it.
#
#   scripts/check_layers.sh            fails when any include goes upward
#   scripts/check_layers.sh --counts   also prints include counts per folder pair
#
# Tests, benchmarks and docs may include any public header; they are not checked.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
counts=0
[[ ${1:-} == --counts ]] && counts=1

# Lowest first; folders on one line share a rank and must not include each other.
ranks='outside
platform
core
edit
render sound
control
widgets
entry
persist
qt
apps'

cd "$here"
folders=$(tr ' ' '\n' <<< "$ranks" | while read -r d; do [[ -d $d ]] && echo "$d"; done)
# shellcheck disable=SC2086
find $folders -name '*.c' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' | sort |
  xargs grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' |
  awk -v ranks="$ranks" -v counts="$counts" '
    BEGIN {
      n = split(ranks, lines, "\n")
      for (i = 1; i <= n; i++) { m = split(lines[i], names, " "); for (j = 1; j <= m; j++) rank[names[j]] = i }
    }
    {
      file = $0; sub(/:.*/, "", file)
      from = file; sub(/\/.*/, "", from)
      to = $0; sub(/.*"/, "", to); sub(/\/$/, "", to)
      if (!(from in rank) || !(to in rank) || from == to) next
      pair[from " -> " to]++
      if (rank[to] >= rank[from]) {
        print "upward include: " file " includes " to "/" > "/dev/stderr"
        bad++
      }
    }
    END {
      if (counts) for (p in pair) {
        split(p, ft, " -> ")
        printf "%s %-22s %d\n", (rank[ft[2]] >= rank[ft[1]] ? "up  " : "down"), p, pair[p]
      }
      exit bad ? 1 : 0
    }' | sort
