#!/usr/bin/env bash
# End-to-end run of vaultrix-cli's account and store commands on a password file, in a
# private VRX_HOME. Usage: cli_store_test.sh path/to/vaultrix-cli
set -u
CLI=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export VRX_HOME=$T/home
F=$T/files/anna.vrx
mkdir -p "$T/files"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# cli INPUT ARGS...: runs the tool with INPUT on stdin; sets OUT, ERR and RC.
cli() {
    local input=$1
    shift
    printf '%b' "$input" | "$CLI" "$@" >"$T/out" 2>"$T/err"
    RC=$?
    OUT=$(cat "$T/out")
    ERR=$(cat "$T/err")
}
ok() {
    cli "$@"
    [ "$RC" -eq 0 ] || fail "'${*:2}' exited $RC: $ERR"
    [ -z "$ERR" ] || fail "'${*:2}' wrote to stderr: $ERR"
}
refused() { # refused MESSAGE INPUT ARGS...
    local message=$1
    shift
    cli "$@"
    [ "$RC" -ne 0 ] || fail "'${*:2}' succeeded"
    [[ "$ERR" == *"$message"* ]] || fail "'${*:2}' said '$ERR', not '$message'"
}
setting() { # setting SECTION KEY: the value in setting.set (names match in any case)
    python3 - "$VRX_HOME/setting.set" "$1" "$2" <<'PY'
import sys
section = None
for line in open(sys.argv[1], newline="").read().split("\r\n"):
    if line.startswith("["):
        section = line[1:-1].lower()
    elif "=" in line and section == sys.argv[2].lower() and \
            line.split("=", 1)[0].lower() == sys.argv[3].lower():
        print(line.split("=", 1)[1])
PY
}
P='Secret\n' # the access password line

# --- create --------------------------------------------------------------------------------
refused "Please Input PassWord!" '\n' create "$F" --user Anna --password-stdin
refused "Please input User Name!" "$P" create "$F" --password-stdin
[ ! -e "$F" ] || fail "a refused create left a file"
ok "$P" create "$F" --user Anna --hint "the cat" --legacy --password-stdin
[ "$(head -c 19 "$F")" = "VRXR8pLw2QzN5tVb7Hd" ] || fail "header"
python3 - "$F" <<'PY' || fail "a new file holds user.usr alone"
import io, sys, zipfile
data = open(sys.argv[1], "rb").read()[19:]
assert zipfile.ZipFile(io.BytesIO(data)).namelist() == ["user.usr"]
PY
refused "exists" "$P" create "$F" --user Anna --password-stdin
refused "" "$P" create "$T/no/such/dir/x.vrx" --user Xena --password-stdin
[ -z "$(setting 'Success Login List' Xena)" ] || fail "a failed create was recorded"
[ "$(setting 'Last Login User' UserName)" = "Anna" ] || fail "Last Login User after create"
[ "$(setting 'Last Login User' FilePath)" = "$F" ] || fail "FilePath after create"
[ "$(setting 'Success Login List' Anna)" = "$F" ] || fail "Success Login List after create"
ok 'other\n' create "$T/files/bob.vrx" --user Bob --password-stdin

# --- groups and items ----------------------------------------------------------------------
ok "$P" mkdir "$F" Bank --password-stdin
users=$(grep -a '^UserList[0-9]=' "$VRX_HOME/profile/Vaultrix.INI" | tr -d '\r' | tr '\n' ' ')
[ "$users" = "UserList0=Anna UserList1=Bob " ] || fail "user list: $users"
ok "$P" mkdir "$F" Bank/Mail --password-stdin
refused "The Group Name has existed or The Group Name is invalid!" "$P" mkdir "$F" bank \
    --password-stdin
refused "The Group Name has existed or The Group Name is invalid!" "$P" mkdir "$F" 'a:b' \
    --password-stdin
ok "${P}hunter2\n" add "$F" Bank/Home --username ann --comments "front door" --password-stdin
ok "${P}(pass*\n" add "$F" Top --username top --sequence '<Password><Enter>' --password-stdin
refused "The Item has existed or The Item Title is invalid!" "${P}x\n" add "$F" bank/HOME \
    --username u --password-stdin
refused "Please input User Name!" "${P}x\n" add "$F" Other --password-stdin

ok "$P" ls "$F" --password-stdin
[ "$OUT" = $'Bank/\nBank/Home\nBank/Mail/\nTop' ] || fail "ls gave: $OUT"
# Lines piped from Windows end in CR LF: the CR ends the line, it is not part of the password.
ok 'Secret\r\n' ls "$F" --password-stdin
ok "$P" ls "$F" --json --password-stdin
echo "$OUT" | python3 -c '
import json, sys
got = json.load(sys.stdin)
assert got == [{"path": "Bank/", "kind": "group"}, {"path": "Bank/Home", "kind": "item"},
               {"path": "Bank/Mail/", "kind": "group"}, {"path": "Top", "kind": "item"}], got
' || fail "ls --json"

ok "$P" show "$F" Bank/Home --password-stdin
[[ "$OUT" == *"User Name: ann"* && "$OUT" == *"Password: ********"* ]] || fail "show: $OUT"
[[ "$OUT" != *hunter2* ]] || fail "show revealed the password"
[[ "$OUT" == *"Comments: front door"* ]] || fail "show comments: $OUT"
ok "$P" show "$F" Bank/Home --json --password-stdin
echo "$OUT" | python3 -c '
import json, sys
assert json.load(sys.stdin)["autoFill"] == "<UserName><TAB><Password><Enter>"
' || fail "add without --sequence: the default sequence: $OUT"
ok "$P" show "$F" top --show-password --json --password-stdin
echo "$OUT" | python3 -c '
import json, sys
got = json.load(sys.stdin)
assert got["title"] == "Top" and got["password"] == "(pass*", got
assert got["autoFill"] == "<Password><Enter>", got
' || fail "show --json: $OUT"
refused "no item" "$P" show "$F" Bank/Nothing --password-stdin

# Case-only rename with a new password.
ok "${P}n3w\n" edit "$F" Bank/Home --title HOME --new-password --password-stdin
ok "$P" show "$F" Bank/HOME --show-password --password-stdin
[[ "$OUT" == *"Title: HOME"* && "$OUT" == *"Password: n3w"* ]] || fail "edit: $OUT"
[[ "$OUT" == *"User Name: ann"* ]] || fail "edit kept the user name: $OUT"
refused "The Item has existed or The Item Title is invalid!" "$P" edit "$F" Top --title 'x?' \
    --password-stdin

ok "$P" find "$F" home --password-stdin
[ "$OUT" = "Bank/HOME" ] || fail "find gave: $OUT"
refused "Password item not found!" "$P" find "$F" mail --password-stdin
refused "Password item not found!" "$P" find "$F" hom --password-stdin

ok "$P" mv "$F" Bank/Mail Post --password-stdin
refused "The Group Name has existed or The Group Name is invalid!" "$P" mv "$F" Bank/Post POST \
    --password-stdin
ok "$P" rm "$F" Bank/Post/ --password-stdin
ok "$P" rm "$F" Top --password-stdin
ok "$P" ls "$F" --password-stdin
[ "$OUT" = $'Bank/\nBank/HOME' ] || fail "ls after mv and rm: $OUT"
python3 - "$F" <<'PY' || fail "archive entries"
import io, sys, zipfile
names = sorted(zipfile.ZipFile(io.BytesIO(open(sys.argv[1], "rb").read()[19:])).namelist())
assert names == ["Bank/HOME.itm", "Bank/tmp.tmp", "user.usr"], names
PY

# --- wrong passwords -----------------------------------------------------------------------
cp "$F" "$T/before.vrx"
for wrong in 'secret\n' 'Secret \n' '\n'; do
    refused "Type your password correctly. Passwords are case-sensitive!" "$wrong" ls "$F" \
        --password-stdin
    cmp -s "$F" "$T/before.vrx" || fail "a wrong password changed the file"
done
[ "$(setting 'Fail User Login' anna)" = "3" ] || fail "three failures not counted"
# A command that reads writes nothing, so the count waits for a sign-in that changes the file.
ok "$P" ls "$F" --password-stdin
[ "$(setting 'Fail User Login' anna)" = "3" ] || fail "a read reset the failed count"
refused "no password file" "$P" ls "$T/missing.vrx" --password-stdin

# --- password change and backup ------------------------------------------------------------
ok "${P}NewSecret\n" passwd "$F" --password-stdin
[ "$(setting 'Fail User Login' anna)" = "0" ] || fail "count not reset after sign-in"
refused "Type your password correctly." "$P" ls "$F" --password-stdin
ok 'NewSecret\n' ls "$F" --password-stdin
[ "$OUT" = $'Bank/\nBank/HOME' ] || fail "content after passwd: $OUT"

ok 'NewSecret\n' backup "$F" --dir "$T/bk" --password-stdin
B="$T/bk/Anna-$(LC_ALL=C date +%b-%d-%Y).vrx"
[ "$OUT" = "Backup password file to $B successfully!" ] || fail "backup said: $OUT"
cmp -s "$F" "$B" || fail "the backup differs from the file"

# --- encrypted files ------------------------------------------------------------------------
S=$T/files/bob.vrx # created above without --legacy
sealed() { [ "$(head -c 8 "$1")" = "VAULTRIX" ]; }
sealed "$S" || fail "create did not encrypt by default"
ok 'other\nmailpw\n' add "$S" Mail --username bo --password-stdin
for word in user.usr Mail mailpw; do # the owner's name is readable, by design
    ! grep -aq "$word" "$S" || fail "the encrypted file shows '$word'"
done
ok 'other\n' ls "$S" --password-stdin
[ "$OUT" = "Mail" ] || fail "ls of the encrypted file: $OUT"
cp "$S" "$T/sealed-before.vrx"
refused "The access password is wrong, or the password file was changed or damaged." \
    'Other\n' ls "$S" --password-stdin
python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[-40] ^= 1
open(sys.argv[2], "wb").write(b)' "$S" "$T/flipped.vrx"
cp "$T/flipped.vrx" "$T/flipped-before.vrx"
refused "The access password is wrong, or the password file was changed or damaged." \
    'other\n' ls "$T/flipped.vrx" --password-stdin
cmp -s "$S" "$T/sealed-before.vrx" || fail "a wrong password changed the encrypted file"
cmp -s "$T/flipped.vrx" "$T/flipped-before.vrx" || fail "a refused open changed the file"
[ "$(setting 'Fail User Login' bob)" = "2" ] || fail "failures on the encrypted file not counted"

ok 'other\n' backup "$S" --dir "$T/bk2" --password-stdin
sealed "$T/bk2/Bob-$(LC_ALL=C date +%b-%d-%Y).vrx" || fail "the backup is not encrypted"

ok 'other\nnewer\n' passwd "$S" --password-stdin
refused "The access password is wrong" 'other\n' ls "$S" --password-stdin
ok 'newer\n' ls "$S" --password-stdin

# A chosen key cost: refused out of range, stored in the header, kept by every save.
K=$T/files/kim.vrx
while read -r option bad message; do
    refused "$message" 'k\n' create "$K" --user Kim "$option" "$bad" --password-stdin
    [ "$RC" -eq 2 ] || fail "create $option '$bad' exited $RC"
done <<'CASES'
--key-time 99 --key-time takes whole milliseconds from 100 to 10000
--key-time 10001 --key-time takes whole milliseconds
--key-time abc --key-time takes whole milliseconds
--key-time 1e3 --key-time takes whole milliseconds
--key-memory 18 --key-memory takes whole MiB from 19 to 1024
--key-memory 1025 --key-memory takes whole MiB
--key-memory 19.5 --key-memory takes whole MiB
--key-memory -64 --key-memory takes whole MiB
CASES
refused "--key-time takes whole milliseconds" 'k\n' create "$K" --user Kim --key-time "" \
    --password-stdin
for option in "--key-time 100" "--key-memory 19"; do
    # shellcheck disable=SC2086 # the option and its value are two words
    refused "a --legacy file has no key" 'k\n' create "$K" --user Kim $option --legacy \
        --password-stdin
done
[ ! -e "$K" ] || fail "a refused key cost left a file"
ok 'k\n' create "$K" --user Kim --key-time 100 --password-stdin
kdf() { # passes, KiB and salt of a sealed file's key
    python3 -c 'import struct, sys; b = open(sys.argv[1], "rb").read()
print(*struct.unpack_from("<II", b, 12), b[20:36].hex())' "$1"
}
read -r ops kib salt <<<"$(kdf "$K")"
read -r defaultOps _ <<<"$(kdf "$S")" # made with the default cost
[ "$kib" = 65536 ] || fail "a chosen key time changed the memory: $kib KiB"
[ "$ops" -ge 1 ] && [ "$ops" -le "$defaultOps" ] || fail "100 ms got $ops passes, the default $defaultOps"
ok 'k\nmailpw\n' add "$K" Mail --username kim --password-stdin
[ "$(kdf "$K")" = "$ops $kib $salt" ] || fail "a save changed the key: $(kdf "$K")"
ok 'k\n' ls "$K" --password-stdin
[ "$OUT" = "Mail" ] || fail "ls of the file with a chosen key time: $OUT"
# The cheapest memory: 19 MiB, at least 2 passes; a bad value for passwd leaves the file as it was.
K19=$T/files/kim19.vrx
ok 'k\n' create "$K19" --user Kim19 --key-time 100 --key-memory 19 --password-stdin
read -r ops kib _ <<<"$(kdf "$K19")"
[ "$kib" = 19456 ] && [ "$ops" -ge 2 ] || fail "19 MiB at 100 ms got $ops passes over $kib KiB"
cp "$K19" "$T/kim19-before.vrx"
refused "--key-memory takes whole MiB" 'k\nk2\n' passwd "$K19" --key-memory 1025 --password-stdin
[ "$RC" -eq 2 ] || fail "passwd --key-memory 1025 exited $RC"
cmp -s "$K19" "$T/kim19-before.vrx" || fail "a refused key memory changed the file"
ok 'k\nk2\n' passwd "$K19" --key-memory 46 --password-stdin
read -r ops kib _ <<<"$(kdf "$K19")"
[ "$kib" = 47104 ] && [ "$ops" -ge 1 ] || fail "46 MiB got $ops passes over $kib KiB"
ok 'k2\n' ls "$K19" --password-stdin

# Conversions: unseal asks first, seal keeps the content.
refused "stays encrypted" 'newer\nno\n' unseal "$S" --password-stdin
sealed "$S" || fail "a refused unseal wrote the older form"
cli 'newer\nyes\n' unseal "$S" --password-stdin
[ "$RC" -eq 0 ] || fail "unseal after yes exited $RC: $ERR"
[ "$(head -c 3 "$S")" = "VRX" ] || fail "unseal did not write the older form"
refused "is not encrypted" 'newer\n' unseal "$S" --yes --password-stdin
ok 'newer\n' seal "$S" --password-stdin
sealed "$S" || fail "seal did not encrypt"
refused "is encrypted already" 'newer\n' seal "$S" --password-stdin
ok 'newer\n' unseal "$S" --yes --password-stdin
ok 'newer\n' ls "$S" --password-stdin
[ "$OUT" = "Mail" ] || fail "content after the conversions: $OUT"
ok 'NewSecret\n' seal "$F" --password-stdin
ok 'NewSecret\n' ls "$F" --password-stdin
[ "$OUT" = $'Bank/\nBank/HOME' ] || fail "content of the sealed legacy file: $OUT"
[ -z "$(ls "$T/files" | grep -v '\.vrx\(\.lock\)\?$')" ] || fail "conversion left files: $(ls "$T/files")"

# --- usage errors and clean-up -------------------------------------------------------------
cli "$P" ls --password-stdin
[ "$RC" -eq 2 ] || fail "a missing argument exits $RC"
cli "$P" show "$F" Bank/HOME --reveal --password-stdin
[ "$RC" -eq 2 ] || fail "an unknown option exits $RC"
left=$(find "$VRX_HOME/runtime" -mindepth 1 2>/dev/null)
[ -z "$left" ] || fail "workspaces left behind: $left"
echo "cli store commands: all passed"
