#pragma once

#include "programs/gui/ProgramEditorPage.h"

namespace kalvent {

// The program editor of the Toka 4700 Klima sheet.
class CSheet_2Tab_0 final : public ProgramEditorPage {
  public:
    CSheet_2Tab_0(Context& ctx, ProgramDesk& desk, QWidget* parent = nullptr)
        : ProgramEditorPage(ctx, desk, ModelFamily::Toka4700Klima, parent) {}
};

}  // namespace kalvent
