// The recorder's time per protocol line, plain and with the journal and the seal, against the
// goal that sealing adds at most 10 %. Each line is appended and synced as in the plant, so the
// figures depend on the disk below the temporary folder (TMPDIR).
//
//   bench_recorder_seal
#include <benchmark/benchmark.h>

#include "journal/KeyFile.h"
#include "journal/SealedProtocol.h"
#include "plant/JournalSetup.h"
#include "plant/SettingsFiles.h"
#include "protocols/ProtocolRecorder.h"
#include "support/TestContext.h"

namespace {

using namespace kalvent;

void RecorderLine(benchmark::State& state) {
    const bool sealed = state.range(0) != 0;
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    CreateFolderTree(ctx.paths);
    InstallationEntry entry;
    entry.installationType = 2;
    entry.ipOctet = 101;
    entry.controllerAddress = 1;
    ctx.table.SetEntry(0, entry);
    ctx.table.DeriveInstallationKinds();
    if (sealed)
        StartJournal(ctx);
    ProtocolRecorder prot(
        ctx, sealed ? SealingOpener(KeyFilePath(ctx.paths.Cfg()),
                                    [&ctx](const SealedClose& c) { Note(ctx, SealedCloseEvent(c, 1, "0")); })
                    : AppendOpener(OpenAppendFile));
    StatusRecord s;
    s.programState = 3;
    s.programNumber = 7;
    s.stepNumber = 1;
    ctx.Record(0).status.Store(s);
    prot.Tick(0);  // opens the protocol and writes its head
    std::uint8_t minutes = 0;
    for (auto _ : state) {
        // A new step minute: exactly one data line.
        s.stepMinutes = ++minutes;
        s.analogValue[0] = static_cast<std::int16_t>(2000 + minutes);
        ctx.Record(0).status.Store(s);
        prot.Tick(0);
    }
    state.SetItemsProcessed(state.iterations());
    prot.CloseAll();
}

BENCHMARK(RecorderLine)->Arg(0)->Arg(1)->ArgName("sealed")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
