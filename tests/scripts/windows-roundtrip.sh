#!/usr/bin/env bash
# The command-line tool built for Linux and the one built for Windows (run under wine) read
# and write each other's password files, sealed and legacy, with names outside ASCII in the
# folder, the file, the groups, the items and the fields; both print the same bytes.
# Usage: windows-roundtrip.sh LINUX_CLI WINDOWS_CLI_EXE
set -u
LINUX=$1
WINDOWS=$2
command -v wine >/dev/null || { echo "SKIP: no wine"; exit 77; }
export WINEDEBUG=-all
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
DIR="$T/Fächer"
mkdir -p "$DIR" "$T/linux-home" "$T/windows-home"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
win_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# run SIDE INPUT ARGS...: runs one side's tool with INPUT on stdin; sets OUT, ERR and RC.
# Paths in ARGS are given as Linux paths; the Windows side gets them in its own form.
run() {
    local side=$1 input=$2
    shift 2
    local args=() a
    if [ "$side" = linux ]; then
        printf '%b' "$input" | VRX_HOME="$T/linux-home" "$LINUX" "$@" >"$T/out" 2>"$T/err"
    else
        for a in "$@"; do
            if [[ "$a" == "$T"/* ]]; then args+=("$(win_path "$a")"); else args+=("$a"); fi
        done
        printf '%b' "$input" | VRX_HOME="$WIN_HOME" wine "$WINDOWS" "${args[@]}" \
            >"$T/out" 2>"$T/err"
    fi
    RC=$?
    OUT=$(cat "$T/out")
    ERR=$(cat "$T/err")
}
ok() {
    run "$@"
    [ "$RC" -eq 0 ] || fail "$1: '${*:3}' exited $RC: $ERR"
}
# same INPUT ARGS...: both sides give the same bytes on standard output.
same() {
    ok linux "$@"
    cp "$T/out" "$T/linux.out"
    ok windows "$@"
    cmp -s "$T/linux.out" "$T/out" ||
        fail "'${*:2}' differs: Linux '$(cat "$T/linux.out")', Windows '$OUT'"
}

WIN_HOME=$(win_path "$T/windows-home")
[ -n "$WIN_HOME" ] || fail "winepath gave nothing"
P='Gehéim\n'

for form in sealed legacy; do
    extra=()
    [ "$form" = legacy ] && extra=(--legacy)
    A="$DIR/zoë-$form.vrx"
    B="$DIR/jörg-$form.vrx"

    # Written on Linux, read and changed on Windows.
    ok linux "$P" create "$A" --user "Zoë" "${extra[@]}" --password-stdin
    ok linux "$P" mkdir "$A" "Bänk" --password-stdin
    ok linux "${P}pässwörd\n" add "$A" "Bänk/Heim €" --username "zoë" --comments "Tür" \
        --password-stdin
    same "$P" ls "$A" --password-stdin
    [ "$OUT" = $'Bänk/\nBänk/Heim €' ] || fail "$form: Windows listed '$OUT'"
    same "$P" show "$A" "Bänk/Heim €" --show-password --json --password-stdin
    [[ "$OUT" == *pässwörd* ]] || fail "$form: Windows showed '$OUT'"
    ok windows "${P}zweites\n" add "$A" "Bänk/Büro" --username "jö" --password-stdin
    ok windows "$P" mkdir "$A" "Ästhetik" --password-stdin
    same "$P" ls "$A" --password-stdin
    [ "$OUT" = $'Bänk/\nBänk/Büro\nBänk/Heim €\nÄsthetik/' ] || fail "$form: listed '$OUT'"
    same "$P" show "$A" "Bänk/Büro" --show-password --password-stdin

    # Written on Windows, read on Linux.
    ok windows "$P" create "$B" --user "Jörg" "${extra[@]}" --password-stdin
    [ -f "$B" ] || fail "$form: Windows did not write $B"
    ok windows "${P}ñ\n" add "$B" "Café" --username "jörg" --password-stdin
    same "$P" show "$B" "Café" --show-password --password-stdin
    [[ "$OUT" == *"User Name: jörg"* ]] || fail "$form: Linux showed '$OUT'"
done
# No temporary file of a save was left beside the files.
leftover=$(find "$DIR" -name '.*tmp*')
[ -z "$leftover" ] || fail "left behind: $leftover"
echo "PASS"
