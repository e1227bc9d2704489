#!/usr/bin/env bash
# Makes docs/main-window.png: the main window with a small password file open, the search
# field in use and an item's menu open, on a private X display (Xvfb + openbox). Needs a build (scripts/build.sh) and ImageMagick's `import`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--inside" ]; then
    exec tests/scripts/with-xvfb.sh -- "$root/scripts/screenshot.sh" --inside
fi

bin="$root/build/bin"
out="$root/docs/main-window.png"
home=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export VRX_HOME="$home"

. "$root/scripts/screenshot-common.sh"
main=$(wait_window "$app" '^ Vaultrix$')
xdotool windowmove "$main" 40 40
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.5
# Search as you type: "smith" is in two user names, in two groups. Then, from the keyboard,
# down the tree to Visa (its fields show) and its menu (Shift+F10, as the menu key does).
xdotool key ctrl+f
xdotool type --delay 60 smith
sleep 0.5
xdotool key Tab Tab
sleep 0.3
xdotool key Down Down
sleep 0.5
xdotool key shift+F10
sleep 0.8
mkdir -p "$(dirname "$out")"
# From the screen, so that the menu (a window of its own) is in the picture.
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out"
echo "wrote $out"
