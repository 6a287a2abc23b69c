# SPDX-License-Identifier: MIT
# bash completion for marvend-cli: commands, their options, file names and the values of --as and
# --show.
_marvend_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="info list dump due next new add delete convert"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    case $prev in
        --as) COMPREPLY=($(compgen -W "private group" -- "$cur")); return ;;
        --show) COMPREPLY=($(compgen -W "normal iconized hidden" -- "$cur")); return ;;
        --weekly) COMPREPLY=($(compgen -W "Sun Mon Tue Wed Thu Fri Sat" -- "$cur")); return ;;
        --dir) _filedir -d; return ;;
        --at | --from | --date | --time | --until | --repeat | --count | --command | --message)
            return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local options="--help"
    case $command in
        info) options+=" --as --json" ;;
        list) options+=" --as --24h --12h --json" ;;
        dump) options+=" --as" ;;
        due) options+=" --as --at" ;;
        next) options+=" --as --from --count --json" ;;
        new) options+=" --private --group --password-stdin" ;;
        add) options+=" --as --date --time --repeat --until --once --weekly --monthly --command
                        --dir --show --message --restart-windows --reboot-system
                        --password-stdin" ;;
        delete) options+=" --as --password-stdin" ;;
        convert) options+=" --as" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _filedir
    fi
}
complete -F _marvend_cli marvend-cli
