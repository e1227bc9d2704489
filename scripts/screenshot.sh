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

# A small file: two groups and three items, owned by "anna".
file="$home/Data/anna.vrx"
mkdir -p "$home/Data"
cli() { printf '%s\n' "$@" | "$bin/vaultrix-cli" "${cli_args[@]}" >/dev/null; }
cli_args=(create "$file" --user anna --hint "the usual" --password-stdin); cli demo
cli_args=(mkdir "$file" Bank --password-stdin); cli demo
cli_args=(mkdir "$file" Mail --password-stdin); cli demo
cli_args=(add "$file" Bank/Visa --username anna.smith --comments "PIN at home" --password-stdin)
cli demo 'k7#Rq2mZ'
cli_args=(add "$file" Mail/Work --username asmith@example.org --password-stdin)
cli demo 'Wq9!pL3x'
cli_args=(add "$file" Forum --username anna_s --password-stdin); cli demo 'forum-2026'

# Start with that file as the last one: the log-in comes first.
cat >"$home/setting.set" <<INI
[Setting]
AutoBackup=0
LoadFile=1
ClearClip=1
Startup=0
PasswordPath=$home/Data
BackupPath=$home/Backup
[Last Login User]
UserName=anna
FilePath=$file
INI

wait_window() { # pid name
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window '$2'" >&2
    return 1
}

"$bin/vaultrix" &
app=$!
login=$(wait_window "$app" '^Vaultrix$')
xdotool windowactivate --sync "$login" >/dev/null 2>&1 || true
sleep 0.5
xdotool type --delay 30 demo
xdotool key Return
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
