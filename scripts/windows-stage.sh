#!/usr/bin/env bash
# The Windows stage: cross-builds the Qt-free programs and the unit tests with MinGW-w64 and runs
# them under Wine. One wineserver serves every Wine process of the stage; it is started here and
# ended by its process id, and the Wine prefix lives in the build folder.
#   scripts/windows-stage.sh [BUILD_DIR]   (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows}
jobs=${JOBS:-$(nproc)}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

JOBS=$jobs scripts/windows-deps.sh "$dir"
# Unoptimised without debug information: the stage runs tests, and such a build takes half the
# time of an optimised one. KALVENT_PCH=ON (./test sets it, with the compiler cache's sloppiness)
# precompiles the standard and GoogleTest headers once per target.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DKALVENT_PCH="${KALVENT_PCH:-OFF}" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DKALVENT_DEPS_PREFIX="$dir/deps/prefix" \
    -DKALVENT_WITH_QT=OFF -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
# Only what the stage runs: the unit tests, the command-line tests and the three programs.
cmake --build "$dir" -j "$jobs" --target kalvent_unit_tests kalvent_integration_tests kalventctl kalvent2 tokasim

export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
wineserver_pid=
stop_wineserver() {
    if [ -n "$wineserver_pid" ] && kill -0 "$wineserver_pid" 2>/dev/null; then
        # Wine's own service processes of this prefix (services, winedevice, plugplay, ...) outlive
        # a killed server: the server ends them first, then it is ended by its process id.
        wineserver -k 2>/dev/null || true
        kill "$wineserver_pid" 2>/dev/null || true
        wait "$wineserver_pid" 2>/dev/null || true
    fi
}
trap stop_wineserver EXIT
# -f: stays in the foreground (its pid is ours to end); -p: stays alive between Wine processes.
mkdir -p "$WINEPREFIX"
wineserver -f -p &
wineserver_pid=$!
wineboot -i >/dev/null 2>&1 || true

# One Wine process for all unit tests: a process per test would pay Wine's start each time.
wine "$dir/tests/kalvent_unit_tests.exe" --gtest_brief=1
# The command-line tests start kalventctl and tokasim as Windows processes of their own.
wine "$dir/tests/kalvent_integration_tests.exe" --gtest_brief=1
scripts/windows-checks.sh "$dir"
