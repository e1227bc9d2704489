#!/usr/bin/env bash
# Several vaultrix-cli runs on one password file at once: no change is lost, and commands that
# only read never write the file. Usage: cli_writers_test.sh path/to/vaultrix-cli [ROUNDS]
set -u
CLI=$1
ROUNDS=${2:-50}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export VRX_HOME=$T/home
F=$T/files/anna.vrx
mkdir -p "$T/files" "$T/runs"
P='Secret'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# add TITLE: one add run in the background; its exit code and stderr land in $T/runs.
add() {
    (printf '%s\nitem-pw\n' "$P" | "$CLI" add "$F" "$1" --username u --password-stdin \
        >/dev/null 2>"$T/runs/$1.err"
     echo $? >"$T/runs/$1.rc") &
}
listing() {
    printf '%s\n' "$P" | "$CLI" ls "$F" --password-stdin 2>"$T/ls.err" || fail "ls: $(cat "$T/ls.err")"
}

printf '%s\n' "$P" | "$CLI" create "$F" --user anna --legacy --password-stdin >/dev/null 2>&1 ||
    fail "create"

# --- two writers at once -------------------------------------------------------------------
for i in $(seq 1 "$ROUNDS"); do
    add "A$i"
    add "B$i"
    wait
done
saved=0
list=$(listing)
for f in "$T"/runs/*.rc; do
    title=$(basename "$f" .rc)
    rc=$(cat "$f")
    if [ "$rc" -eq 0 ]; then
        grep -qx "$title" <<<"$list" || fail "add $title exited 0 but the item is gone"
        saved=$((saved + 1))
    else
        # A run that did not save must say why.
        [ -s "$T/runs/$title.err" ] || fail "add $title exited $rc without a word"
    fi
done
[ "$saved" -gt 0 ] || fail "no add went through"
echo "two writers: $saved of $((2 * ROUNDS)) adds saved, none lost"

# --- ls racing add -------------------------------------------------------------------------
rm -f "$T"/runs/*
for i in $(seq 1 "$((ROUNDS / 2))"); do
    add "L$i"
    (listing >/dev/null) &
    wait
done
list=$(listing)
for i in $(seq 1 "$((ROUNDS / 2))"); do
    [ "$(cat "$T/runs/L$i.rc")" -eq 0 ] || fail "add L$i beside ls: $(cat "$T/runs/L$i.err")"
    grep -qx "L$i" <<<"$list" || fail "ls racing add lost L$i"
done

# --- commands that only read do not touch the file ----------------------------------------
chmod 0640 "$F"
before=$(stat -c '%i %s %Y.%y %a' "$F")
sum=$(sha256sum <"$F")
home_state() { find "$VRX_HOME" -printf '%p %s %T@\n' | sort; }
# The first read after a write updates the access time, which the kernel counts as a page
# written by the reader; read once here so that the runs below count only their own writes.
cat "$F" >/dev/null
home=$(home_state)
# Each run through a helper that reports the bytes it caused to be written to storage (the
# kernel adds a reaped child's I/O to its parent's), which must be none.
written() {
    printf '%s\n' "$P" | python3 -c '
import subprocess, sys
def wb():
    return int([l for l in open("/proc/self/io") if l.startswith("write_bytes:")][0].split()[1])
b = wb()
rc = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL).returncode
print(wb() - b if rc == 0 else "failed")' "$CLI" "$@" --password-stdin
}
for cmd in "ls $F" "show $F A1" "find $F a1" "export $F --format keepass-xml"; do
    # shellcheck disable=SC2086
    w=$(written $cmd)
    [ "$w" = 0 ] || fail "$cmd wrote $w bytes"
done
[ "$(home_state)" = "$home" ] || fail "a read-only command wrote settings or a Workspace"
printf '%s\n' "$P" | "$CLI" backup "$F" --dir "$T/bk" --password-stdin >/dev/null || fail "backup"
[ "$(stat -c '%i %s %Y.%y %a' "$F")" = "$before" ] || fail "a read-only command rewrote the file"
[ "$(sha256sum <"$F")" = "$sum" ] || fail "a read-only command changed the file"
# A file the user may only read can still be listed.
chmod 0440 "$F"
printf '%s\n' "$P" | "$CLI" ls "$F" --password-stdin >/dev/null || fail "ls of a read-only file"
chmod 0640 "$F"
printf '%s\nx\n' "$P" | "$CLI" add "$F" Z --username u --password-stdin >/dev/null ||
    fail "add after the read-only commands"
[ "$(stat -c '%a' "$F")" = "640" ] || fail "a save lost the file's mode"
echo "cli writers: all passed"
