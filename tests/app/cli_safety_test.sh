#!/usr/bin/env bash
# vaultrix-cli's process hygiene and secrets: no core dumps, workspaces of killed runs swept,
# a refused workspace reported, secret fields taken from standard input.
# Usage: cli_safety_test.sh path/to/vaultrix-cli
set -u
CLI=$1
T=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$T"
}
trap cleanup EXIT
export VRX_HOME=$T/home
F=$T/anna.vrx
P='Secret'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# A changing run (it has a workspace) that waits for its password on a pipe that stays open;
# its pid in WAITER.
start_waiting_run() {
    mkfifo "$T/fifo"
    "$CLI" mkdir "$F" "G$RANDOM" --password-stdin <"$T/fifo" >/dev/null 2>&1 &
    WAITER=$!
    PIDS+=("$WAITER")
    exec 3>"$T/fifo"
    for _ in $(seq 1 100); do
        [ -n "$(ls -d "$VRX_HOME"/runtime/cli-* 2>/dev/null)" ] && return
        sleep 0.05
    done
    fail "the waiting run made no workspace"
}

printf '%s\n' "$P" | "$CLI" create "$F" --user anna --password-stdin >/dev/null 2>&1 || fail "create"

# --- no core dumps -------------------------------------------------------------------------
start_waiting_run
core=$(awk '/^Max core file size/ {print $5, $6}' "/proc/$WAITER/limits")
[ "$core" = "0 0" ] || fail "core file size of a running command: $core"

# --- a killed run's workspace goes with the next run ----------------------------------------
kill -9 "$WAITER"
wait "$WAITER" 2>/dev/null
exec 3>&-
killed=$(ls -d "$VRX_HOME"/runtime/cli-*)
[ -d "$killed" ] || fail "no workspace left to sweep"
printf '%s\n' "$P" | "$CLI" ls "$F" --password-stdin >/dev/null || fail "ls after the kill"
[ ! -e "$killed" ] || fail "the killed run's workspace stayed: $killed"

# A live run's workspace is not swept by another run.
rm -f "$T/fifo"
start_waiting_run
live=$(ls -d "$VRX_HOME"/runtime/cli-*)
printf '%s\n' "$P" | "$CLI" ls "$F" --password-stdin >/dev/null || fail "ls beside a live run"
[ -d "$live" ] || fail "a live run's workspace was swept"
echo "$P" >&3
exec 3>&-
wait "$WAITER" || fail "the waiting run failed"
[ ! -e "$live" ] || fail "a finished run left its workspace"

# --- secret fields from standard input ------------------------------------------------------
printf '%s\nitem-pw\nann\ncard PIN 4711\n' "$P" |
    "$CLI" add "$F" Card --username-stdin --comments-stdin --password-stdin >/dev/null 2>"$T/err" ||
    fail "add with fields from stdin: $(cat "$T/err")"
out=$(printf '%s\n' "$P" | "$CLI" show "$F" Card --password-stdin)
[[ "$out" == *"User Name: ann"* && "$out" == *"Comments: card PIN 4711"* ]] ||
    fail "fields from stdin: $out"
printf '%s\n<Password>\n' "$P" |
    "$CLI" edit "$F" Card --sequence-stdin --password-stdin >/dev/null 2>"$T/err" ||
    fail "edit with a field from stdin: $(cat "$T/err")"
out=$(printf '%s\n' "$P" | "$CLI" show "$F" Card --password-stdin)
[[ "$out" == *"Auto Fill: <Password>"* && "$out" == *"Comments: card PIN 4711"* ]] ||
    fail "edit from stdin: $out"
printf '%s\nitem-pw\n' "$P" | "$CLI" add "$F" Other --username-stdin --password-stdin \
    >/dev/null 2>"$T/err" && fail "a missing stdin line was accepted"
grep -q "username-stdin" "$T/err" || fail "missing stdin line: $(cat "$T/err")"

# --- a workspace parent that is a symlink is refused, saying so ------------------------------
mv "$VRX_HOME/runtime" "$T/elsewhere"
ln -s "$T/elsewhere" "$VRX_HOME/runtime"
printf '%s\n' "$P" | "$CLI" mkdir "$F" Refused --password-stdin >/dev/null 2>"$T/err" &&
    fail "a symlinked workspace directory was used"
grep -q "is a symbolic link; refused" "$T/err" || fail "refusal said: $(cat "$T/err")"
echo "cli safety: all passed"
