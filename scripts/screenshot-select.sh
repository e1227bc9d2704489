#!/usr/bin/env bash
# Makes docs/select-item.png: Super+A pressed over a log-in form of another program brings up
# "Select a Password Item". Private X display (Xvfb + openbox + trayer); needs a build
# (scripts/build.sh, with the tests) and ImageMagick's `import`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--inside" ]; then
    exec tests/scripts/with-xvfb.sh --tray -- "$root/scripts/screenshot-select.sh" --inside
fi

bin="${VRX_BIN_DIR:-$root/build/bin}"
target_bin="${VRX_TARGET:-$root/build/tests/platform/vrx_typing_target}"
out="$root/docs/select-item.png"
target=""
home=$(mktemp -d)
app=""
cleanup() {
    [ -n "$target" ] && kill "$target" 2>/dev/null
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
wait_window "$app" '^ Vaultrix$' >/dev/null
sleep 0.5

# Another program's log-in form in front, then the hot key.
"$target_bin" "Sign in - Example Mail" "$home/typed.txt" &
target=$!
form=$(wait_window "$target" 'Sign in')
xdotool windowmove "$form" 60 60
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
sleep 0.8
xdotool key super+a
select=$(wait_window "$app" '^Select a Password Item$')
sleep 0.8
mkdir -p "$(dirname "$out")"
import -window root -crop 960x700+0+0 "$out"
echo "wrote $out"

