# Shared by the screenshot scripts (sourced): makes a small password file owned by "anna" in
# $VRX_HOME, starts $bin/vaultrix with it as the last file and signs in. Sets $file and $app
# and defines wait_window.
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
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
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
