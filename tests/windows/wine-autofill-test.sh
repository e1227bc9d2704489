#!/usr/bin/env bash
# The real vaultrix.exe under wine on a private X display:
#   wine-autofill-test.sh BIN_DIR TYPING_TARGET
# It starts and asks for the access password; signed in, a Windows log-in form is in front
# and Win+A brings up "Select a Password Item" with the item the form's title names chosen;
# Enter ("Auto Complete") types user name, Tab, password, Enter into the form exactly. Closing
# the program (the close request a log-off or taskkill sends) leaves the dated backup and no
# Workspace.
set -uo pipefail
bin="$1"
target="$2"
. "$(dirname "$0")/wine-lib.sh"

wine_session
cli() { wine "$bin/vaultrix-cli.exe" "$@"; }
whome=$(winpath "$home")
file="$home/Data/anna.vrx"
wfile="$whome\\Data\\anna.vrx"
mkdir -p "$home/Data"
printf 'demo\ndemo\n' | cli create "$wfile" --user anna --hint "the usual" --password-stdin \
    >/dev/null || die "create the password file"
printf 'demo\nforum-2026\n' | cli add "$wfile" Forum --username anna_s \
    --sequence '<UserName><TAB><Password><Enter>' --password-stdin >/dev/null ||
    die "add the item"
cat >"$home/setting.set" <<INI
[Setting]
AutoBackup=1
LoadFile=1
ClearClip=1
ShowHint=0
Startup=0
PasswordPath=$whome\\Data
BackupPath=$whome\\Backup
[Last Login User]
UserName=anna
FilePath=$wfile
INI
day_before=$(LC_ALL=C date +%b-%d-%Y)

VRX_HOME="$whome" wine "$bin/vaultrix.exe" &
app=$!
wine_sign_in || die "no log-in dialog at start"
main=$(window_named '^ Vaultrix$') || die "no main window after signing in"
echo "ok: signed in, the main window shows"
check "signed in: the Workspace is unpacked" \
    test -n "$(ls -A "$home/runtime" 2>/dev/null | grep -vix 'Vaultrix.lock')"

typed="$home/typed.txt"
wine "$target" "Forum login - Browser" "$(winpath "$typed")" &
form=$(window_named '^Forum login - Browser$') || die "no target window"
xdotool windowactivate --sync "$form" >/dev/null 2>&1
sleep 1
xdotool key super+a
select=$(window_named '^Select a Password Item$') || die "Win+A brought up no select dialog"
echo "ok: Win+A over the form brings up the select dialog"
xdotool windowactivate --sync "$select" >/dev/null 2>&1
sleep 0.5
xdotool key Return
check "user name, Tab, password, Enter typed into the form" \
    file_is "$typed" $'anna_s\nforum-2026\nenter 1'
[ "$fail" = 0 ] || echo "  the form got: $(tr '\n' '|' <"$typed" 2>/dev/null)"
check "the select dialog is gone" gone '^Select a Password Item$'

# The close request Windows sends at log-off (taskkill without /F sends the same).
wine taskkill /im vaultrix.exe >/dev/null 2>&1
for _ in $(seq 1 150); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
check "closing ends the program" bash -c "! kill -0 $app 2>/dev/null"
day_after=$(LC_ALL=C date +%b-%d-%Y)
backup=""
for day in "$day_before" "$day_after"; do
    [ -f "$home/Backup/anna-$day.vrx" ] && backup="$home/Backup/anna-$day.vrx"
done
check "backup at exit written with the dated name (anna-$day_after.vrx)" test -n "$backup"
[ -n "$backup" ] && check "the backup is a copy of the password file" cmp -s "$backup" "$file"
check "no Workspace left" \
    test -z "$(ls -A "$home/runtime" 2>/dev/null | grep -vix 'Vaultrix.lock')"
exit $fail
