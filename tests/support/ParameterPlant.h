#pragma once

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterStore.h"
#include "support/TestContext.h"

namespace kalvent::test {

// A plant with one installation of every model for the parameter pages: installation 1 a
// Toka 4700 (kind 0), 2 a Klima (kind 9), 3 a Toka 2700 of sub-type 7 (kind 23) and 6 a second
// Toka 4700. The user may change parameters (level 3) and answers every question with Yes.
struct ParameterPlant {
    TestContext t;
    ParameterDefinitions defs{t.ctx->texts};
    ParameterStore store{*t.ctx};

    ParameterPlant() {
        for (auto [i, kind] : {std::pair{0, 0}, {1, 9}, {2, 23}, {5, 2}}) {
            InstallationEntry e;
            e.installationType = static_cast<std::uint8_t>(kind + 1);
            t.ctx->table.SetEntry(i, DeriveEntry(e, i));
        }
        t.ctx->table.DeriveInstallationKinds();
        t.ctx->linkControl.userLevel = 3;
        t.op.SetAnswer(true);
    }

    Context& ctx() { return *t.ctx; }

    static int InstallationOf(ModelFamily model) {
        switch (model) {
            case ModelFamily::Toka4700:
                return 0;
            case ModelFamily::Toka4700Klima:
                return 1;
            case ModelFamily::Toka2700:
                break;
        }
        return 2;
    }

    void SetStatus(int i, const StatusRecord& s) { t.ctx->Record(i).status.Store(s); }
};

inline constexpr ModelFamily kModels[] = {ModelFamily::Toka4700, ModelFamily::Toka4700Klima,
                                          ModelFamily::Toka2700};

}  // namespace kalvent::test
