#!/usr/bin/env bash
# The programs themselves under Wine (run by windows-stage.sh, with its wineserver and prefix):
#   - kalventctl writes and shows a program file on a C:\ path whose folder has non-ASCII letters;
#   - kalventctl writes a parameter set to a simulated controller and reads it back over UDP;
#   - headless kalvent2 creates its folder tree and, on Ctrl-C, ends in order and writes
#     LASTSTATUS_S.
# Datagrams go to the loopback test network only.
#   scripts/windows-checks.sh BUILD_DIR [LINUX_TOKASIM]
# The simulated controller is the Linux tokasim (default build/src/tokasim; without one that check
# is left out and says so): a UDP socket that a Wine program binds to a loopback address is bound
# to the wildcard address, so a simulator under Wine answers from 127.0.0.1, and kalventctl rightly
# drops answers that do not come from the controller's own address.
set -euo pipefail
dir=$1
native_sim=${2:-build/src/tokasim}
bin=$dir/src
drive_c=$WINEPREFIX/drive_c
rm -rf "$drive_c/kcheck"
fail() { echo "windows check failed: $*" >&2; exit 1; }
sim_pid=
end_sim() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
        sim_pid=
    fi
}
trap end_sim EXIT

echo "-- kalventctl: program file on C:\\kcheck\\Prüfung"
# The folder exists, as one the operator picks does: the check is that its name arrives whole.
mkdir -p "$drive_c/kcheck/Prüfung"
wine "$bin/kalventctl.exe" --data-root 'C:\kcheck\Kalvent' program init --model 4700 'C:\kcheck\Prüfung\PROG.PRG' 2>&1 ||
    fail "program init"
[ -f "$drive_c/kcheck/Prüfung/PROG.PRG" ] || fail "no program file under C:\\kcheck\\Prüfung"
wine "$bin/kalventctl.exe" --data-root 'C:\kcheck\Kalvent' program show --model 4700 'C:\kcheck\Prüfung\PROG.PRG' \
    >"$dir/check-show.txt" 2>&1 || { cat "$dir/check-show.txt"; fail "program show"; }
[ -s "$dir/check-show.txt" ] || fail "program show printed nothing"

if [ -x "$native_sim" ]; then
    echo "-- kalventctl: parameter set written to a simulated controller and read back"
    # The PC side's ports differ from the controller's: under Wine the PC's socket holds its port
    # on every address.
    ports=(--network 127.0.48 --port-base 43100)
    mkdir -p "$drive_c/kcheck/Kalvent/CFG"
    "$native_sim" --controller "3 4700 direct" "${ports[@]}" \
        --write-table "$drive_c/kcheck/Kalvent/CFG/SysParameter.dat" >/dev/null
    "$native_sim" --controller "3 4700 direct" "${ports[@]}" --no-stdin >"$dir/check-sim.txt" 2>&1 &
    sim_pid=$!
    params() {
        wine "$bin/kalventctl.exe" --data-root 'C:\kcheck\Kalvent' --bind 127.0.0.1 "${ports[@]}" \
            --local-port-base 43200 params "$@" --installation 3 --set inst >>"$dir/check-params.txt" 2>&1 ||
            { cat "$dir/check-params.txt"; fail "params $*"; }
    }
    file=$drive_c/kcheck/Kalvent/CFG/MParameter.dat
    params init
    params set --row 7 123
    params write
    cp "$file" "$dir/check-written.dat"
    params init
    cmp -s "$file" "$dir/check-written.dat" && fail "params init left the written value in the file"
    params read
    cmp -s "$file" "$dir/check-written.dat" || fail "the set read back differs from the one written"
    end_sim
else
    echo "-- kalventctl over UDP LEFT OUT: no Linux tokasim at $native_sim (./test --quick builds it)"
fi

echo "-- kalvent2 --headless: folder tree, then Ctrl-C"
root="$drive_c/kcheck/Kälte"
wine "$bin/kalvent2.exe" --headless --data-root 'C:\kcheck\Kälte' --lab-root 'C:\kcheck\TOSMAN' \
    --network 127.0.48 --bind 127.0.0.1 --port-base 35810 >"$dir/check-headless.txt" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    [ -d "$root/LOGS/E24" ] && [ -f "$root/CFG/SysParameter.dat" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -d "$root/LOGS/E24" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    cat "$dir/check-headless.txt"
    fail "kalvent2 created no folder tree"
fi
sleep 1
# Wine turns SIGINT into the console's Ctrl-C event.
kill -INT "$pid"
code=0
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    fail "kalvent2 did not end on Ctrl-C"
fi
wait "$pid" || code=$?
[ "$code" = 0 ] || { cat "$dir/check-headless.txt"; fail "kalvent2 ended with $code"; }
size=$(stat -c %s "$root/STATUS/LASTSTATUS_S" 2>/dev/null || echo 0)
[ "$size" = 2312 ] || fail "LASTSTATUS_S not written at the end (size $size)"
echo "windows checks passed"
