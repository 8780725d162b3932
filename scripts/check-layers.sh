#!/usr/bin/env bash
# Checks that every include between the folders of src/ points down the layers. The folders and
# their ranks are listed once, in src/layers.txt (which also says what the ranks mean); a folder
# without a rank fails the check, so a new folder is placed in the order before it is used.
set -u
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

declare -A rank=()
while read -r r folder _; do
    [[ -z $r || $r == \#* ]] && continue
    rank[$folder]=$r
done <layers.txt
if [[ ${#rank[@]} -eq 0 ]]; then
    echo "layers.txt names no folder"
    exit 2
fi

# The layer a folder or include path belongs to: "<subsystem>/gui" is a page folder.
layer_of() {
    case "$1" in
        shell/gui*) echo shell ;;
        */gui*) echo pages ;;
        *) echo "${1%%/*}" ;;
    esac
}
page_of() {
    case "$1" in
        shell/gui*) echo "" ;;
        */gui*) echo "${1%%/gui*}" ;;
        *) echo "" ;;
    esac
}

failed=0
while IFS= read -r file; do
    from=$(layer_of "$file")
    if [[ -z ${rank[$from]+x} ]]; then
        echo "$file: folder '$from' has no place in the layer order"
        failed=1
        continue
    fi
    while IFS= read -r inc; do
        [[ $inc == */* ]] || continue
        to=$(layer_of "$inc")
        [[ -n ${rank[$to]+x} ]] || continue  # a system or third-party header
        if [[ $from != "$to" && ($from == installer || $to == installer) ]]; then
            echo "$file includes $inc: the installer launcher and the application share no code"
            failed=1
        elif [[ $from == pages && $to == pages && $(page_of "$file") != "$(page_of "$inc")" ]]; then
            echo "$file includes another page folder: $inc"
            failed=1
        elif [[ $from != "$to" && ${rank[$to]} -ge ${rank[$from]} && ! ($from == shell && $to == pages) ]]; then
            echo "$file ($from) includes $inc ($to), which is not below it"
            failed=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if [[ $failed -eq 0 ]]; then
    echo "layers: every include points down"
fi

# Controller facts and the change level are named once (core/ControllerProtocol.h,
# core/UserLevels.h). A second spelling of one of these numbers in a comparison or an assignment is
# a copy that can drift from the first: use the name. Each pattern may match one line of src/ at
# the most, the definition; numbers that only look alike (a column of 125 pixels, a command code)
# stand in no comparison and are not matched.
facts_failed=0
spelt_once() {  # what, extended regular expression (case-insensitive)
    local places
    places=$(grep -rnEi --include='*.h' --include='*.cpp' -e "$2" . | sed 's|^\./||')
    if [[ $(grep -c . <<<"$places") -gt 1 ]]; then
        echo "$1 is spelt out in more than one place; use its name:"
        sed 's/^/    /' <<<"$places"
        facts_failed=1
    fi
}
spelt_once "the Toka 2700 variant code 5" 'variant\)? *[=!]= *5\b|kVariantToka2700 *= *5\b'
spelt_once "the automatic operating mode 0x50" '[=!]= *0x50\b|= *0x50;|\? *0x50\b'
spelt_once "the gateway octet 125" '[=!]= *125\b|= *125;|\? *125\b|"\.125"'
spelt_once "the user level 3 needed for changes" 'level[a-z_.()]* *([=!]=|[<>]=?) *3\b|level *= *3;'
if [[ $facts_failed -eq 0 ]]; then
    echo "facts: the variant code, the automatic mode, the gateway octet and the change level are named once"
fi

# Texts are read by name (the enums of texts/, e.g. MainText::Installation), not by section and
# entry number; only texts/ itself, which holds the tables and the language file's numbering,
# addresses entries by number.
texts_failed=0
bare=$(grep -rnE 'Section::Txt[A-Za-z0-9_]+, *([0-9]|[^,;)]*[?:] *[0-9])' --include='*.h' --include='*.cpp' . |
    grep -v '^\./texts/' | sed 's|^\./||')
if [[ -n $bare ]]; then
    echo "$bare"
    echo "texts: read by a bare entry number above; name the entry in texts/ and read it by its name"
    texts_failed=1
else
    echo "texts: every text is read by its name"
fi
[[ $failed -eq 0 && $facts_failed -eq 0 && $texts_failed -eq 0 ]]
