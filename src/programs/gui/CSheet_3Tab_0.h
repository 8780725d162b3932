#pragma once

#include "programs/gui/ProgramPage.h"

namespace kalvent {

// The program editor of the Toka 2700 sheet.
class CSheet_3Tab_0 final : public ProgramPage {
  public:
    CSheet_3Tab_0(Context& ctx, ProgramDesk& desk, QWidget* parent = nullptr)
        : ProgramPage(ctx, desk, ModelFamily::Toka2700, parent) {}
};

}  // namespace kalvent
