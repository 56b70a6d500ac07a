#!/usr/bin/env bash
# Sets the machine up, builds the editor and starts it on FILE, or on the
# built-in demo sound when no file is given.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

"$here/scripts/setup.sh" --no-build
"$here/scripts/build.sh" release velm_editor
editor="$here/build/release/apps/editor/velm-editor"
if [ $# -gt 0 ]; then
  exec "$editor" "$@"
fi
exec "$editor" --demo
