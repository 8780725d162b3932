#pragma once

#include "parameters/gui/ParameterPage.h"

namespace kalvent {

// The installation parameters of the Toka 4700 Klima sheet.
class CSheet_2Tab_3 final : public ParameterPage {
  public:
    CSheet_2Tab_3(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : ParameterPage(ctx, events, ModelFamily::Toka4700Klima, ParameterSet::Installation, parent) {}
};

}  // namespace kalvent
