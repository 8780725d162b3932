#pragma once

#include <memory>

#include "plant/Context.h"
#include "plant/SettingsFiles.h"
#include "programs/ProgramImages.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

namespace kalvent::test {

// A clock that says what the test tells it.
class FakeClock final : public Clock {
  public:
    LocalTime now{2026, 12, 12, 10, 15, 0};
    long long steady = 0;
    LocalTime Now() const override { return now; }
    long long SteadyMillis() const override { return steady; }
};

// A context on a fresh data root, with a recording operator and a fake clock (or the given one,
// for tests that run against real time).
struct TestContext {
    TempDir dir;
    RecordingOperator op;
    FakeClock clock;
    std::unique_ptr<Context> ctx;

    explicit TestContext(const Clock* realClock = nullptr) {
        RuntimeSettings s;
        s.dataRoot = dir.Path() / "Kalvent";
        s.labRoot = dir.Path() / "TOSMAN";
        s.network = "127.0.48";
        s.bindAddress = "127.0.0.1";
        ctx = std::make_unique<Context>(s, op, realClock ? *realClock : clock);
    }

    // The program images of this plant, made on first use.
    ProgramImages& Programs() {
        if (!programs)
            programs = std::make_unique<ProgramImages>(*ctx);
        return *programs;
    }

  private:
    std::unique_ptr<ProgramImages> programs;
};

// Installation index (0..23) as a configured Toka 4700 on a plant with its folders, ready to be
// recorded.
inline void ConfigureRecordedInstallation(Context& ctx, int index) {
    CreateFolderTree(ctx.paths);
    InstallationEntry entry;
    entry.installationType = 2;
    entry.ipOctet = static_cast<std::uint8_t>(101 + index);
    entry.controllerAddress = 1;
    ctx.table.SetEntry(index, entry);
    ctx.table.DeriveInstallationKinds();
}

}  // namespace kalvent::test
