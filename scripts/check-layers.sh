#!/usr/bin/env bash
# Checks that every include between the folders of src/ points down the layers:
#   platform → core → texts, journal → plant → link, programs → parameters, protocols, setup → reports → database, print → gui
#   (widget helpers) → the pages (<subsystem>/gui) → sim, shell, cli.
# A folder may include its own files and any folder of a lower rank. Pages include the shared
# widget helpers (gui/) and the layers below, never another page folder or the main window
# (shell/gui); only shell/ knows the pages. A folder without a rank fails the check, so a new
# folder is placed in the order before it is used. The installer launcher (installer/) is a
# program of its own: it includes nothing of the application, and nothing includes it.
set -u
src=${1:-$(dirname "$0")/../src}
cd "$src" || exit 2

declare -A rank=(
    [platform]=0 [core]=1 [texts]=2 [journal]=2 [plant]=3 [link]=4 [programs]=4
    [parameters]=5 [protocols]=5 [setup]=5 [reports]=6
    [database]=7 [print]=7 [gui]=8 [pages]=9 [sim]=9 [shell]=10 [cli]=10 [installer]=10
)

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
