#!/usr/bin/env bash
# Pictures of the running desktop program for the README: the demo plant under a virtual display
# (Xvfb); kalvent2 saves its window itself once the simulated values have been flowing a while.
#   scripts/screenshots.sh            writes docs/kalvent2.png, docs/kalvent2-sheet<k>.png (the
#                                     program editor of each model with a demo program),
#                                     docs/kalvent2-protocols.png, docs/kalvent2-parameters.png,
#                                     docs/kalvent2-relays.png, docs/kalvent2-io.png (the parameter
#                                     desk of the Toka 4700), docs/kalvent2-journal.png (the
#                                     event journal), docs/kalvent2-database.png,
#                                     docs/kalvent2-updown.png, docs/kalvent2-link-lost.png (a
#                                     controller silent during a batch), docs/kalvent2-alarms.png (the
#                                     alarm page with alarms in every state) and
#                                     docs/protocol-sample.pdf (the newest demo protocol printed)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
out=$PWD/docs/kalvent2.png
rm -f docs/kalvent2*.png
build=${BUILD_DIR:-build}
# The editor pages open on the demo plant's current program files: real-looking programs.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target demo_program_files
"$build/bench/demo_program_files" "$root/Kalvent-demo"
export DEMO_PORT_BASE=${DEMO_PORT_BASE:-47000}
export KALVENT2_ARGS="--screenshot $out --screenshot-after ${SHOT_AFTER:-75}"
# The demo ends when the window closes; here a timer sends the orderly-end signal after the pictures.
export DEMO_PID_FILE=$root/kalvent2.pid
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    scripts/demo.sh "$1" &
    demo=$!
    for _ in $(seq 1 400); do
        [ -f "$2" ] && sleep 2 && break
        sleep 1
    done
    [ -f "$DEMO_PID_FILE" ] && kill -TERM "$(cat "$DEMO_PID_FILE")" || true
    wait "$demo"
' _ "$root/Kalvent-demo" "$out"

# The program transfer dialog during a download: its GUI test runs it against the simulator
# in-process (loopback, its own ports) and saves the dialog half way through.
build=${BUILD_DIR:-build}
cmake --build "$build" -j2 --target TransferDialogTest
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb KALVENT_SHOT_UPDOWN="$PWD/docs/kalvent2-updown.png" \
    "$build/tests/TransferDialogTest" programFileGoesDownAndComesBackUp
# The main window while a controller does not answer during a batch: its GUI test feeds two
# minutes of a batch, then half a minute without answers, and saves the window.
cmake --build "$build" -j2 --target LinkLostTest
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb KALVENT_SHOT_LINK_LOST="$PWD/docs/kalvent2-link-lost.png" \
    "$build/tests/LinkLostTest" staleInstallationIsGreyedWithItsNoteUntilItAnswers
# The alarm page with alarms in every state: its GUI test raises, acknowledges and shelves them
# and saves the window showing the page.
cmake --build "$build" -j2 --target AlarmPageTest
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb KALVENT_SHOT_ALARMS="$PWD/docs/kalvent2-alarms.png" \
    "$build/tests/AlarmPageTest" everyStateInTheOrderTheOperatorWorksThrough
# The newest protocol the demo recorded for installation 1, printed as a printer prints it.
newest=$(ls -t "$root"/Kalvent-demo/LOGS/E1/*.XLS 2>/dev/null | head -1 || true)
if [ -n "$newest" ]; then
    "${BUILD_DIR:-build}/src/kalventctl" --data-root "$root/Kalvent-demo" protocol print "$newest" --grid 1 \
        --pdf docs/protocol-sample.pdf
fi
ls -l docs/kalvent2*.png docs/protocol-sample.pdf
