#pragma once

#include "programs/gui/ProgramPage.h"

namespace kalvent {

// The program editor of the Toka 4700 sheet.
class CSheet_1Tab_0 final : public ProgramPage {
  public:
    CSheet_1Tab_0(Context& ctx, ProgramDesk& desk, QWidget* parent = nullptr)
        : ProgramPage(ctx, desk, ModelFamily::Toka4700, parent) {}
};

}  // namespace kalvent
