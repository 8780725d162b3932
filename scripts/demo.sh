#!/usr/bin/env bash
# The demo plant on this machine: installs what is missing, builds, writes a demo data root with
# six installations of all three models (direct and behind the gateway), starts the simulator
# with programs running at a high time scale, then the desktop program on it. Closing the window
# stops the simulator. Everything runs on loopback (127.0.48.x).
#   scripts/demo.sh [DATA_ROOT]      default ~/Kalvent-demo
# Environment: DEMO_TIME_SCALE (default 60: one program minute per second), DEMO_PORT_BASE
# (default 65000), KALVENT2_ARGS (extra options for kalvent2), DEMO_PID_FILE (where to write the
# process id of kalvent2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-$HOME/Kalvent-demo}
scale=${DEMO_TIME_SCALE:-60}
ports=${DEMO_PORT_BASE:-65000}
build=${BUILD_DIR:-build}

if [ "$(id -u)" = 0 ] || sudo -n true 2>/dev/null; then
    if [ "$(id -u)" = 0 ]; then scripts/setup.sh; else sudo scripts/setup.sh; fi
else
    echo "demo: not root and no sudo; assuming the packages of scripts/setup.sh are installed" >&2
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target kalvent2 tokasim kalventctl

mkdir -p "$root/CFG"
# The language file: the built-in German texts written out whole, as a translator would start
# from. A file of section markers alone (what earlier demos wrote) holds no entry line, no ':';
# it is replaced, since the reader would join the multi-line texts to themselves once more.
language="$root/Language.txt"
if [ ! -f "$language" ] || ! grep -q ':' "$language"; then
    "$build/src/kalventctl" texts export "$language" --force
fi
"$build/src/tokasim" --plant docs/demo-plant.txt --write-table "$root/CFG/SysParameter.dat"
# A new demo root copies its protocol lines into the local protocol database (SQLDatabase/), as
# the database page's first column would have it; the page can change that.
choice="$root/CFG/Protokolldatenbank.txt"
[ -f "$choice" ] || printf '%s\n' "# Protokolldatenbank (demo)" "schreiben 1" "server lokal" >"$choice"

"$build/src/tokasim" --plant docs/demo-plant.txt --time-scale "$scale" --port-base "$ports" --no-stdin &
sim=$!
trap 'kill -TERM $sim 2>/dev/null || true; wait $sim 2>/dev/null || true' EXIT
sleep 0.5
kill -0 $sim 2>/dev/null || { echo "demo: tokasim did not start" >&2; exit 1; }

# A new demo root takes the controllers' parameter sets and relay tables, so that the parameter
# pages open on real values rather than zeros.
if [ ! -f "$root/CFG/MParameter.dat" ]; then
    for n in $(awk '/^[0-9]/ { print $1 }' docs/demo-plant.txt); do
        for set in inst calib relay; do
            "$build/src/kalventctl" --data-root "$root" --network 127.0.48 --bind 127.0.0.1 \
                --port-base "$ports" params read --installation "$n" --set "$set" >/dev/null ||
                echo "demo: installation $n did not give its $set set" >&2
        done
    done
fi

# shellcheck disable=SC2086
"$build/src/kalvent2" --data-root "$root" --lab-root "$root/LAB" --network 127.0.48 --bind 127.0.0.1 \
    --port-base "$ports" ${KALVENT2_ARGS:-} &
app=$!
[ -n "${DEMO_PID_FILE:-}" ] && echo $app >"$DEMO_PID_FILE"
wait $app
