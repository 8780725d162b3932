#pragma once

#include "programs/gui/ProgramEditorPage.h"

namespace kalvent {

// The program editor of the Toka 2700 sheet.
class CSheet_3Tab_0 final : public ProgramEditorPage {
  public:
    CSheet_3Tab_0(Context& ctx, ProgramDesk& desk, QWidget* parent = nullptr)
        : ProgramEditorPage(ctx, desk, ModelFamily::Toka2700, parent) {}
};

}  // namespace kalvent
