# bash completion for vaultrix-cli
#
# Commands, subcommands and options are read from the program's own help, so they stay in
# step with the installed version; password files (.vrx) and directories complete as files.

# Words of the help text: command names from the lines of a "Commands:" or "Subcommands:"
# list, or every --option of a usage text.
_vaultrix_cli_commands()
{
    "$1" "${@:2}" 2>/dev/null |
        awk '/^(Sub)?[Cc]ommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } /^$/ { on = 0 }'
}

_vaultrix_cli_options()
{
    "$1" "${@:2}" 2>/dev/null | grep -oE -- '(^|[[ ])--?[a-zA-Z][a-z-]*' | tr -d '[ ' | sort -u
}

# "OPTION VALUE" pairs of a usage text, e.g. "--dir DIR" or "-L LENGTH".
_vaultrix_cli_valued()
{
    "$1" "${@:2}" 2>/dev/null | grep -oE -- '(^|[[ ])--?[a-zA-Z][a-z-]* [A-Z][A-Z_]*' |
        sed 's/^[[ ]//' | sort -u
}

_vaultrix_cli()
{
    local cur prev words cword
    _init_completion || return

    local prog=${words[0]}
    [[ $prog == \~* ]] && prog=vaultrix-cli

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$(_vaultrix_cli_commands "$prog" --help) help --help --version" \
            -- "$cur"))
        return
    fi

    local cmd=${words[1]} sub=
    local -a helpcmd=("$prog" help "$cmd")
    case $cmd in
        help)
            ((cword == 2)) &&
                COMPREPLY=($(compgen -W "$(_vaultrix_cli_commands "$prog" --help)" -- "$cur"))
            return
            ;;
        keys)
            if ((cword == 2)); then
                COMPREPLY=($(compgen -W "$(_vaultrix_cli_commands "$prog" keys --help) help" \
                    -- "$cur"))
                return
            fi
            sub=${words[2]}
            helpcmd=("$prog" keys help "$sub")
            ;;
        record)
            if ((cword == 2)); then
                COMPREPLY=($(compgen -W "encrypt decrypt" -- "$cur"))
                return
            fi
            ;;
    esac

    if [[ $prev == -* ]]; then
        local value
        value=$(_vaultrix_cli_valued "${helpcmd[@]}" | awk -v o="$prev" '$1 == o { print $2 }')
        case $value in
            '') ;;
            DIR) _filedir -d && return ;;
            FILE | PATH) _filedir && return ;;
            *) return ;; # a name, text or number: nothing to offer
        esac
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vaultrix_cli_options "${helpcmd[@]}")" -- "$cur"))
        return
    fi

    case $cmd in
        keys | generate) ;;
        record | import | export) _filedir ;;
        *) _filedir vrx ;;
    esac
} &&
    complete -F _vaultrix_cli vaultrix-cli

# ex: filetype=sh
