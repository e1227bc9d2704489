#!/usr/bin/env bash
# Makes docs/main-window.png: the main window with a small password file open, on a private
# X display (Xvfb + openbox). Needs a build (scripts/build.sh) and ImageMagick's `import`.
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
# Search for the Visa item (Ctrl+F goes to the search field), so that its fields show.
xdotool key ctrl+f
xdotool type --delay 30 visa
xdotool key Return
sleep 0.8
mkdir -p "$(dirname "$out")"
import -window "$main" "$out"
echo "wrote $out"
