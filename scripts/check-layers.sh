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
exit $failed
