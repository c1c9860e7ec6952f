# bash completion for zevtool, zev2ptch and zev2.
# zevtool's commands, sub-commands, options and the kind of each argument are read from its own
# help (so a new command completes once its usage line is written); archive entries, bitmaps and
# sounds come from `zevtool complete-names FILE`.

# The help of one zevtool command ("" for the list of commands), asked once per shell.
declare -gA _zevtool_help_cache 2>/dev/null || true
_zevtool_help()
{
    local prog=$1 cmd=$2 key="$1|$2"
    if [[ -z ${_zevtool_help_cache[$key]+set} ]]; then
        if [[ -z $cmd ]]; then
            _zevtool_help_cache[$key]=$("$prog" help 2>/dev/null)
        else
            _zevtool_help_cache[$key]=$("$prog" "$cmd" --help 2>/dev/null)
        fi
    fi
    printf '%s\n' "${_zevtool_help_cache[$key]}"
}

# Adds the words of $1 (one a line) that start with $cur.
_zevtool_add_words()
{
    local w
    while IFS= read -r w; do
        [[ -n $w && $w == "$cur"* ]] && COMPREPLY+=("$w")
    done <<< "$1"
}

# Files whose extension is one of the arguments, whatever the letter case, and folders to go into.
_zevtool_files()
{
    local ext pattern c i
    for ext in "$@"; do
        pattern=""
        for ((i = 0; i < ${#ext}; i++)); do
            c=${ext:i:1}
            if [[ $c == [a-z] ]]; then pattern+="[$c${c^^}]"; else pattern+=$c; fi
        done
        _zevtool_add_words "$(compgen -f -X "!*.$pattern" -- "$cur")"
    done
    _zevtool_add_words "$(compgen -d -- "$cur")"
    compopt -o filenames 2>/dev/null || true
}

# ARCHIVE:NAME after an existing file and a colon: the names in that file.
_zevtool_names_after_colon()
{
    local prog=$1 file=${cur%%:*} part=${cur#*:} name
    [[ $cur == *:* && -f $file ]] || return 1
    while IFS= read -r name; do
        [[ $name == "$part"* ]] && COMPREPLY+=("$file:$name")
    done < <("$prog" complete-names "$file" 2>/dev/null)
    return 0
}

# Completes the current word as the placeholder $2 of a usage line says (HOG, PIG, OUT.wav, DIR...).
_zevtool_placeholder()
{
    local prog=$1 spec=$2 alt base
    spec=${spec//[\[\]()]/}
    spec=${spec%...}
    spec=${spec%%=*} # NAME=WAV: the name
    # Lower-case alternatives are the values themselves: "bmp|gif|png", "11|22".
    if [[ $spec =~ ^[a-z0-9]+(\|[a-z0-9]+)+$ ]]; then
        _zevtool_add_words "${spec//|/$'\n'}"
        return
    fi
    [[ $spec == *:* || $spec == SONG || $spec == FILE ]] && _zevtool_names_after_colon "$prog" && return
    local IFS='|'
    for alt in $spec; do
        base=${alt%%:*}
        case $base in
            HOG) _zevtool_files hog ;;
            PIG) _zevtool_files pig ;;
            POG | OUT.pog) _zevtool_files pog ;;
            HAM) _zevtool_files ham ;;
            S22 | OUT.s22) _zevtool_files s22 s11 ;;
            ZEV | OUT.zev) _zevtool_files zev ;;
            MSN) _zevtool_files msn ;;
            MN2) _zevtool_files mn2 ;;
            WAV | OUT.wav) _zevtool_files wav ;;
            OUT.mid) _zevtool_files mid ;;
            OUT.hmp) _zevtool_files hmp ;;
            SONG) _zevtool_files hmp mid hog ;;
            SF2) _zevtool_files sf2 ;;
            TXB) _zevtool_files txb ;;
            PICTURE) _zevtool_files png bmp gif pcx tga ;;
            DIR)
                _zevtool_add_words "$(compgen -d -- "$cur")"
                compopt -o filenames 2>/dev/null || true
                ;;
            FILE | IN | OUT | TEXT)
                _zevtool_add_words "$(compgen -f -- "$cur")"
                compopt -o filenames 2>/dev/null || true
                ;;
            *.[a-zA-Z0-9]*)
                # Any other NAME.ext: files of that extension (OUT.json, MAIN.ham, MISSION.hog).
                local ext=${base##*.}
                _zevtool_files "${ext,,}"
                ;;
            NAME)
                # The names in the last file named before it (the archive, PIG or sound file).
                local w
                for w in "${files[@]}"; do
                    [[ -f $w ]] && names_of=$w
                done
                [[ -n ${names_of:-} ]] && _zevtool_add_words "$("$prog" complete-names "$names_of" 2>/dev/null)"
                ;;
        esac
    done
}

_zevtool()
{
    COMPREPLY=()
    # Put back together what the colon split: "ARCHIVE.hog" ":" "ENT" is one argument.
    local -a words=()
    local i cword=0 w
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        w=${COMP_WORDS[i]}
        if ((i > 0)) && [[ $w == :* || ${words[-1]} == *: ]] && [[ ${words[-1]} != "" ]] && ((${#words[@]} > 1)); then
            words[-1]+=$w
        else
            words+=("$w")
        fi
        ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    local prog=${words[0]} cur=${words[cword]}
    local -a files=()

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            _zevtool_add_words $'--help\n--version\n--verbose\n--quiet\n--force'
        else
            _zevtool_add_words "$(_zevtool_help "$prog" "" | sed -n '/^commands:/,/^$/{/^  /{s/^  \([^ ]*\).*/\1/;p}}')"
            _zevtool_add_words help
        fi
        return
    fi

    local cmd=${words[1]} usage line rest sub=""
    usage=$(_zevtool_help "$prog" "$cmd" | sed -n "s/^\(usage: \|  \)zevtool $cmd //p")
    [[ -z $usage ]] && return
    local first=${usage%%$'\n'*}
    local start=2
    if [[ $first == [a-z]* ]]; then
        if ((cword == 2)); then
            _zevtool_add_words "$(sed 's/ .*//' <<< "$usage")"
            return
        fi
        sub=${words[2]}
        start=3
        rest=$(sed -n "s/^$sub //p" <<< "$usage" | head -n 1)
    else
        rest=$first
    fi
    # The synopsis ends at two spaces or at the first word that starts in lower case (the text).
    rest=${rest%%  *}
    local -a positional=() options=()
    local -A value_of=()
    local token t depth=0 last_option=""
    for token in $rest; do
        t=${token//[\[\]]/}
        if ((depth == 0)) && [[ $token == [a-z]* ]]; then
            break
        fi
        local opens=${token//[^\[]/} closes=${token//[^\]]/}
        if [[ $t == -* ]]; then
            options+=("$t")
            last_option=$t
        elif [[ -n $last_option && $t != "|" && -n $t ]]; then
            value_of[$last_option]=$t
            last_option=""
        elif [[ $t != "|" && -n $t ]]; then
            if ((depth == 0 || ${#opens} > 0)); then positional+=("$t"); fi
            last_option=""
        fi
        depth=$((depth + ${#opens} - ${#closes}))
    done
    # Options the text mentions too: "(--palette P for PCX without one)".
    local line_text
    line_text=$(sed -n "s/^${sub:+$sub }//p" <<< "$usage" | head -n 1)
    while read -r t; do
        [[ -n $t ]] && options+=("$t")
    done < <(grep -o -- '\(^\|[[ (|]\)--\?[a-zA-Z][-a-zA-Z0-9]*' <<< "$line_text" | sed 's/^[[ (|]//')

    # Where the current word stands: after an option that takes a value, or as the n-th argument.
    local n=0 prev=""
    for ((i = start; i < cword; i++)); do
        w=${words[i]}
        if [[ -n $prev ]]; then
            prev=""
        elif [[ $w == -* ]]; then
            [[ $w != *=* && -n ${value_of[$w]+set} ]] && prev=$w
        else
            files+=("$w")
            n=$((n + 1))
        fi
    done
    if [[ -n $prev ]]; then
        _zevtool_placeholder "$prog" "${value_of[$prev]}"
    elif [[ $cur == -* ]]; then
        _zevtool_add_words "$(printf '%s\n' "${options[@]}" --help | sort -u)"
    elif ((${#positional[@]} > 0)); then
        local spec=${positional[n]:-}
        if [[ -z $spec && ${positional[-1]} == *... ]]; then
            spec=${positional[-1]}
        fi
        [[ -n $spec ]] && _zevtool_placeholder "$prog" "$spec"
    fi
    # Each once (alternatives such as MN2|MSN both offer the folders).
    if ((${#COMPREPLY[@]} > 1)); then
        mapfile -t COMPREPLY < <(printf '%s\n' "${COMPREPLY[@]}" | awk '!seen[$0]++')
    fi
    # The shell puts back only what follows the last colon of the word.
    if [[ $cur == *:* && $COMP_WORDBREAKS == *:* ]]; then
        local colon_prefix=${cur%"${cur##*:}"}
        for i in "${!COMPREPLY[@]}"; do
            COMPREPLY[i]=${COMPREPLY[i]#"$colon_prefix"}
        done
    fi
}

_zev2ptch()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    ((COMP_CWORD == 1)) || return
    if [[ $cur == -* ]]; then
        _zevtool_add_words $'--help\n--version'
    else
        _zevtool_files zev
    fi
}

_zev2()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if [[ $cur == -* ]]; then
        _zevtool_add_words $'--help\n--version'
    else
        _zevtool_files hog pog zev
    fi
}

complete -F _zevtool zevtool
complete -F _zev2ptch zev2ptch
complete -F _zev2 zev2
