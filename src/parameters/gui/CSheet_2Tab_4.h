#pragma once

#include "parameters/gui/ParameterPage.h"

namespace kalvent {

// The calibration parameters of the Toka 4700 Klima sheet.
class CSheet_2Tab_4 final : public ParameterPage {
  public:
    CSheet_2Tab_4(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : ParameterPage(ctx, events, ModelFamily::Toka4700Klima, ParameterSet::Calibration, parent) {}
};

}  // namespace kalvent
