#pragma once

#include <QString>
#include <vector>

#include "gui/GuiLinkEvents.h"
#include "gui/GuiOperator.h"
#include "gui/ModalRunner.h"
#include "gui/QtText.h"
#include "plant/SettingsFiles.h"
#include "support/TestContext.h"

namespace kalvent::test {

// A fresh plant for a GUI test: context, link marks, and every message box answered by the test
// (recorded, questions answered with `answer`). Dialogs opened through ModalRunner go to
// `dialogHook` when set, else they are rejected at once.
struct GuiHarness {
    TestContext plant;
    GuiLinkEvents events;
    std::vector<GuiOperator::Request> boxes;
    bool answer = false;
    std::function<int(QDialog&)> dialogHook;

    GuiHarness() {
        CreateFolderTree(Ctx().paths);  // as the engine's start does
        GuiOperator::SetTestHook([this](const GuiOperator::Request& r) {
            boxes.push_back(r);
            return answer;
        });
        ModalRunner::SetTestHook([this](QDialog& d) { return dialogHook ? dialogHook(d) : 0; });
    }
    ~GuiHarness() {
        GuiOperator::SetTestHook({});
        ModalRunner::SetTestHook({});
    }

    Context& Ctx() { return *plant.ctx; }
    QString T(Section s, int entry) { return Tx(Ctx().texts, s, entry); }
    template <NamedText Entry>
    QString T(Entry entry) {
        return Tx(Ctx().texts, entry);
    }

    // Configures installation index i with type index type (0..23) and interface 0.
    void Configure(int i, int type, int interfaceType = 0) {
        InstallationEntry e;
        e.installationType = static_cast<std::uint8_t>(type + 1);
        e.interfaceType = static_cast<std::uint8_t>(interfaceType);
        Ctx().table.SetEntry(i, DeriveEntry(e, i));
        Ctx().table.DeriveInstallationKinds();
    }
    void SetStatus(int i, const StatusRecord& s) { Ctx().Record(i).status.Store(s); }
};

}  // namespace kalvent::test
