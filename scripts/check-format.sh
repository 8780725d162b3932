#!/usr/bin/env bash
# Checks that every C++ source of the checkout is formatted as .clang-format says; prints the
# places that differ and fails. `clang-format -i FILE` formats a file.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || find src tests bench -name '*.h' -o -name '*.cpp')
if [ -z "$files" ]; then
    echo "format: no sources found"
    exit 2
fi
# shellcheck disable=SC2086
if clang-format --dry-run -Werror $files; then
    echo "format: every source as .clang-format says"
else
    echo "format: the files above differ from .clang-format (clang-format -i FILE)"
    exit 1
fi
