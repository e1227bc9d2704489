#!/usr/bin/env bash
# Makes docs/main-window-wine.png: the Windows build's main window under wine, with a small
# password file open, on a private X display (Xvfb + openbox). Needs the Windows build
# (scripts/build-windows-gui.sh build) and ImageMagick's `import`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "${1:-}" != "--inside" ]; then
    exec tests/scripts/with-xvfb.sh -- "$root/scripts/screenshot-windows.sh" --inside
fi

bin="${VRX_WIN_GUI_BUILD_DIR:-$root/build-win-gui}/bin"
out="$root/docs/main-window-wine.png"
export WINEPREFIX="${VRX_WIN_GUI_BUILD_DIR:-$root/build-win-gui}/wineprefix-desktop"
. "$root/tests/windows/wine-lib.sh"
wine_session

whome=$(winpath "$home")
file="$whome\\Data\\anna.vrx"
mkdir -p "$home/Data"
cli() { printf '%s\n' "$@" | wine "$bin/vaultrix-cli.exe" "${cli_args[@]}" >/dev/null; }
cli_args=(create "$file" --user anna --hint "the usual" --password-stdin); cli demo
cli_args=(mkdir "$file" Bank --password-stdin); cli demo
cli_args=(mkdir "$file" Mail --password-stdin); cli demo
cli_args=(add "$file" Bank/Visa --username anna.smith --comments "PIN at home" --password-stdin)
cli demo 'k7#Rq2mZ'
cli_args=(add "$file" Mail/Work --username asmith@example.org --password-stdin)
cli demo 'Wq9!pL3x'
cli_args=(add "$file" Forum --username anna_s --password-stdin); cli demo 'forum-2026'
cat >"$home/setting.set" <<INI
[Setting]
AutoBackup=0
LoadFile=1
ClearClip=1
ShowHint=0
Startup=0
PasswordPath=$whome\\Data
BackupPath=$whome\\Backup
[Last Login User]
UserName=anna
FilePath=$file
INI

VRX_HOME="$whome" wine "$bin/vaultrix.exe" &
wine_sign_in || die "no log-in dialog"
main=$(window_named '^ Vaultrix$') || die "no main window"
xdotool windowmove "$main" 40 40
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.5
xdotool key ctrl+f
xdotool type --delay 40 visa
xdotool key Return
sleep 1.5
mkdir -p "$(dirname "$out")"
import -window "$main" "$out"
echo "wrote $out"
wine taskkill /im vaultrix.exe >/dev/null 2>&1 || true
sleep 2
