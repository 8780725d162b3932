#pragma once

#include "parameters/gui/ParameterPage.h"

namespace kalvent {

// The installation parameters of the Toka 2700 sheet.
class CSheet_3Tab_3 final : public ParameterPage {
  public:
    CSheet_3Tab_3(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : ParameterPage(ctx, events, ModelFamily::Toka2700, ParameterSet::Installation, parent) {}
};

}  // namespace kalvent
