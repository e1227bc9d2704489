#!/bin/sh
# Drives "vaultrix-cli record": round trip, settings key, and failures that must leave no output.
# Usage: record-cli-test.sh PATH-TO-vaultrix-cli
set -u
CLI="$1"
DIR=$(mktemp -d "${TMPDIR:-/tmp}/vrx-record-cli-XXXXXX") || exit 1
trap 'rm -rf "$DIR"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_error STATUS_TEXT COMMAND...: non-zero exit and exactly this text on stderr.
expect_error() {
    text="$1"; shift
    if "$@" 2>"$DIR/err"; then
        fail "succeeded: $*"
    elif [ "$(cat "$DIR/err")" != "$text" ]; then
        fail "wrong message for $*: $(cat "$DIR/err") (expected: $text)"
    fi
}

printf 'Title=x' >"$DIR/plain.ini"
"$CLI" record encrypt "$DIR/plain.ini" "$DIR/rec.itm" || fail "encrypt"
[ "$(wc -c <"$DIR/rec.itm")" -eq 40 ] || fail "record of 7 bytes is not 40 bytes"
"$CLI" record decrypt "$DIR/rec.itm" "$DIR/back.ini" || fail "decrypt"
printf 'Title=x\000' | cmp -s - "$DIR/back.ini" || fail "round trip differs"

# A record that is not one: message, non-zero exit, no output file.
printf 'this is not an encrypted record file, not at all' >"$DIR/bad.itm"
expect_error "FileCrypt ERROR: File $DIR/bad.itm cannot be Correctly Decrypted!" \
    "$CLI" record decrypt "$DIR/bad.itm" "$DIR/out.ini"
[ -e "$DIR/out.ini" ] && fail "bad record left an output file"

# A ragged body: the old output stays as it was, and no temporary file is left behind.
{ cat "$DIR/rec.itm"; printf 'abc'; } >"$DIR/ragged.itm"
printf 'old' >"$DIR/keep.ini"
expect_error "Illegal Block Size!" "$CLI" record decrypt "$DIR/ragged.itm" "$DIR/keep.ini"
[ "$(cat "$DIR/keep.ini")" = "old" ] || fail "failed decrypt changed the existing output"
[ "$(ls -A "$DIR" | grep -c tmp)" -eq 0 ] || fail "temporary file left behind"

expect_error "FileCrypt ERROR: The same File for Input and Output $DIR/rec.itm!" \
    "$CLI" record decrypt "$DIR/rec.itm" "$DIR/rec.itm"
expect_error "FileCrypt ERROR: Cannot open File $DIR/missing!" \
    "$CLI" record encrypt "$DIR/missing" "$DIR/x.itm"
[ -e "$DIR/x.itm" ] && fail "missing input left an output file"

# The record key from a settings file.
printf '[Setting]\r\nRecordKey=Other\r\n' >"$DIR/setting.set"
"$CLI" record encrypt "$DIR/plain.ini" "$DIR/other.itm" --settings "$DIR/setting.set" ||
    fail "encrypt with settings"
cmp -s "$DIR/rec.itm" "$DIR/other.itm" && fail "settings key was not used"
expect_error "FileCrypt ERROR: File $DIR/other.itm cannot be Correctly Decrypted!" \
    "$CLI" record decrypt "$DIR/other.itm" "$DIR/o.ini"
"$CLI" record decrypt --settings "$DIR/setting.set" "$DIR/other.itm" "$DIR/o.ini" ||
    fail "decrypt with settings"
cmp -s "$DIR/back.ini" "$DIR/o.ini" || fail "settings round trip differs"

"$CLI" record decrypt "$DIR/rec.itm" 2>/dev/null && fail "missing argument accepted"

[ "$failures" -eq 0 ] && echo "all record CLI checks passed"
[ "$failures" -eq 0 ]
