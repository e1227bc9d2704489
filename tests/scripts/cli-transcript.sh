#!/usr/bin/env bash
# Runs one fixed session of vaultrix-cli commands on legacy password files at a fixed time and
# prints everything it shows and writes: each command's exit code, output and errors, then a
# digest of every file left behind. Two builds that behave alike print the same transcript:
#   diff <(cli-transcript.sh old/vaultrix-cli) <(cli-transcript.sh new/vaultrix-cli)
# Needs faketime (Debian package faketime).
set -u
CLI=$(realpath "$1")
D=${VRX_TRANSCRIPT_DIR:-/tmp/vrx-transcript}
rm -rf "$D"
mkdir -p "$D/files"
cd "$D" || exit 1
export VRX_HOME=$D/home TZ=UTC LC_ALL=C.UTF-8
P='Secret\n'

run() { # run INPUT ARGS...
    local input=$1
    shift
    printf '$ %s\n' "$*"
    printf '%b' "$input" | faketime -f '2026-12-13 10:00:00' "$CLI" "$@" >out 2>err
    printf 'rc=%s\n' "$?"
    sed 's/^/  out| /' out
    sed 's/^/  err| /' err
}

F=files/anna.vrx
run "$P" create "$F" --user Anna --hint "the cat" --legacy --password-stdin
run "$P" create "$F" --user Anna --password-stdin
run '\n' create files/x.vrx --user Xena --password-stdin
run "$P" mkdir "$F" Bank --password-stdin
run "$P" mkdir "$F" Bank/Mail --password-stdin
run "$P" mkdir "$F" bank --password-stdin
run "$P" mkdir "$F" 'a:b' --password-stdin
run "${P}hunter2\n" add "$F" Bank/Home --username ann --comments "front door" --password-stdin
run "${P}pw\n" add "$F" Bank/Mail/Web --username 'a b' --password-stdin
run "${P}pw\n" add "$F" Bank/home --username x --password-stdin
run "${P}pw\n" add "$F" 'Bank/a?b' --username x --password-stdin
run "$P" ls "$F" --password-stdin
run "$P" show "$F" Bank/Home --show-password --password-stdin
run "$P" show "$F" Bank/Home --json --password-stdin
run "$P" find "$F" web --password-stdin
run "$P" edit "$F" Bank/Mail/Web --title WEB --password-stdin
run "$P" mv "$F" Bank/Mail Post --password-stdin
run "$P" mv "$F" Bank/Nothing Other --password-stdin
run "$P" rm "$F" Bank/Post/WEB --password-stdin
run "$P" rm "$F" Missing --password-stdin
run "Wrong\n" ls "$F" --password-stdin
run "$P" backup "$F" --password-stdin
run "${P}New\nNew\n" passwd "$F" --password-stdin
run "New\n" export "$F" --format keepassxc-csv --output files/out.csv --password-stdin
run "New\n" ls "$F" --password-stdin
run '' generate -n 0
run '' keys parse '<UserName><TAB><Password><Enter>'
run '' nosuchcommand

echo '# files'
find . -type f ! -name out ! -name err | LC_ALL=C sort | while read -r f; do
    printf '%s %s\n' "$(sha256sum <"$f" | cut -c1-16)" "$f"
done
cd / && rm -rf "$D"
