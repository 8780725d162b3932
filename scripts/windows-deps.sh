#!/usr/bin/env bash
# Cross-builds the libraries the Windows build links, once, into PREFIX:
#   libsodium from Debian's own source package, GoogleTest from /usr/src/googletest, and the
#   header-only {fmt} and CLI11 headers copied from the Debian packages.
# A library whose stamp file exists is not built again.
#   scripts/windows-deps.sh BUILD_DIR   (installs into BUILD_DIR/deps/prefix)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mkdir -p "$1/deps" && cd "$1/deps" && pwd)
prefix=$work/prefix
host=x86_64-w64-mingw32
jobs=${JOBS:-2}
mkdir -p "$prefix/include" "$prefix/lib"

if [ ! -f "$work/sodium.stamp" ]; then
    echo "windows-deps: libsodium"
    rm -rf "$work/sodium-src"
    mkdir -p "$work/sodium-src"
    (cd "$work/sodium-src" && apt-get source -qq libsodium >/dev/null 2>&1)
    src=$(find "$work/sodium-src" -mindepth 1 -maxdepth 1 -type d -name 'libsodium-*' | head -n 1)
    (
        cd "$src"
        # The Debian source carries no generated configure script (Debian's build runs autoreconf).
        autoreconf -fi >/dev/null 2>&1
        # --enable-minimal: the password hash, generic hash and random bytes the programs use are
        # all part of it, and it compiles a third less.
        CC="ccache $host-gcc-posix" ./configure -q --host=$host --prefix="$prefix" \
            --disable-shared --enable-static --disable-dependency-tracking --enable-minimal
        make -s -j"$jobs"
        make -s install
    ) >"$work/sodium.log" 2>&1 || { tail -n 30 "$work/sodium.log"; exit 1; }
    touch "$work/sodium.stamp"
fi

if [ ! -f "$work/gtest.stamp" ]; then
    echo "windows-deps: GoogleTest"
    cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$work/gtest-build" -j "$jobs" >/dev/null
    cmake --install "$work/gtest-build" >/dev/null
    touch "$work/gtest.stamp"
fi

if [ ! -f "$work/headers.stamp" ]; then
    # Header-only: the same Debian headers the Linux build uses, without the Linux libraries.
    cp -r /usr/include/fmt /usr/include/CLI "$prefix/include/"
    touch "$work/headers.stamp"
fi
