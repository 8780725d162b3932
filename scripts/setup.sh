#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need, only when missing.
#   scripts/setup.sh             what the Linux build and tests need
#   scripts/setup.sh --windows   also the MinGW-w64 cross compiler, Wine and the Debian source of
#                                libsodium's suites (the Windows stage builds libsodium from it)
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache mold
    qt6-base-dev libgl-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev postgresql
    libfmt-dev libsodium-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev googletest
    clang libclang-rt-14-dev clang-format
    xvfb xauth
    at-spi2-core dbus-x11 python3-pyatspi
    poppler-utils strace
)
windows=0
if [ "${1:-}" = "--windows" ]; then
    windows=1
    # The 64-bit compilers with POSIX threads only, not every MinGW-w64 variant.
    packages+=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev autoconf automake libtool)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
updated=0
if [ $windows = 1 ]; then
    # Source packages of the suites the binary packages come from, in a file of our own so the
    # system's own list stays untouched.
    src_list=/etc/apt/sources.list.d/kalvent-deb-src.sources
    if [ ! -f "$src_list" ]; then
        echo "setup: enabling deb-src in $src_list"
        for f in /etc/apt/sources.list.d/debian.sources; do
            [ -f "$f" ] || continue
            sed -n '/^Types:.*deb/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/'
        done >"$src_list"
        if [ ! -s "$src_list" ] && [ -f /etc/apt/sources.list ]; then
            grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${src_list%.sources}.list"
            rm -f "$src_list"
        fi
        apt-get update -qq
        updated=1
    fi
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    [ $updated = 1 ] || apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
