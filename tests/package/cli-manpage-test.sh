#!/usr/bin/env bash
# The man page of vaultrix-cli keeps in step with the program: every command its --help
# lists, every subcommand of "keys" and every option of each usage text has its place in
# the page's source.
#   cli-manpage-test.sh VAULTRIX_CLI MAN_SOURCE
set -uo pipefail
cli=$1
page=$2

# Command names of a "Commands:"/"Subcommands:" list.
commands() {
    "$cli" "$@" | awk '/^(Sub)?[Cc]ommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } /^$/ { on = 0 }'
}
# Every option of a usage text (long, and short ones like -L).
options() {
    "$cli" "$@" | grep -oE -- '(^|[[ ])--?[a-zA-Z][a-z-]*' | tr -d '[ ' | sort -u
}
# How the page writes a command or option: in bold, "*name*" (scdoc).
documented() {
    grep -qF -- "*$1*" "$page" || grep -qE -- "^\*[a-z ]*\b$1\*" "$page"
}

missing=()
mapfile -t top < <(commands --help)
if [ ${#top[@]} -lt 2 ]; then
    echo "FAIL: could not read the command list of $cli --help"
    exit 1
fi
for c in "${top[@]}"; do
    if [ "$c" = keys ]; then
        for s in $(commands keys --help); do
            grep -qE "^\*keys $s\*" "$page" || missing+=("command 'keys $s'")
            for o in $(options keys help "$s"); do
                documented "$o" || missing+=("option $o of 'keys $s'")
            done
        done
        continue
    fi
    grep -qE "^\*$c\*|^\*$c [a-z]+\*" "$page" || missing+=("command '$c'")
    for o in $(options help "$c"); do
        documented "$o" || missing+=("option $o of '$c'")
    done
done
for o in $(options --help); do
    documented "$o" || missing+=("global option $o")
done

if [ ${#missing[@]} -gt 0 ]; then
    printf 'FAIL: the man page lacks %s\n' "${missing[@]}"
    exit 1
fi
echo "PASS: ${#top[@]} commands and their options are in the man page"
