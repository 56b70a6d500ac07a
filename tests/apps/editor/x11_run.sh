#!/bin/bash
# The editor on a real X server (Xvfb), driven by xdotool: it opens the demo
# sound, a drag with the mouse selects its first part, Delete removes it, and
# the window is compared with the reference x11_reference.png at a tolerance.
# Exit 77 (skipped) without Xvfb.
# usage: x11_run.sh EDITOR_BINARY [--update]
set -u
editor=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'kill $editor_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb HOME="$work" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work"
"$editor" --demo >"$work/editor.log" 2>&1 &
editor_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'velm editor' | head -1)
[ -n "$window" ] || { echo "the editor's window did not appear"; cat "$work/editor.log"; exit 1; }
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 100 200 mousedown 1 mousemove --window "$window" 250 200 \
  mousemove --window "$window" 350 200 mouseup 1 key Delete
sleep 1
xwd -silent -id "$window" >"$work/window.xwd" || exit 1
kill -0 $editor_pid || { echo "the editor ended"; exit 1; }
python3 "$here/x11_compare.py" "$work/window.xwd" "$here/x11_reference.png" "${2:-}"
