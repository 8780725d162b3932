#pragma once

#include <memory>

#include "core/Context.h"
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

// A context on a fresh data root, with a recording operator and a fake clock.
struct TestContext {
    TempDir dir;
    RecordingOperator op;
    FakeClock clock;
    std::unique_ptr<Context> ctx;

    TestContext() {
        RuntimeSettings s;
        s.dataRoot = dir.Path() / "Kalvent";
        s.labRoot = dir.Path() / "TOSMAN";
        s.network = "127.0.48";
        s.bindAddress = "127.0.0.1";
        ctx = std::make_unique<Context>(s, op, clock);
    }
};

}  // namespace kalvent::test
