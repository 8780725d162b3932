#pragma once

#include "parameters/gui/ParameterEditorPage.h"

namespace kalvent {

// The calibration parameters of the Toka 4700 Klima sheet.
class CSheet_2Tab_4 final : public ParameterEditorPage {
  public:
    CSheet_2Tab_4(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : ParameterEditorPage(ctx, events, ModelFamily::Toka4700Klima, ParameterSet::Calibration, parent) {}
};

}  // namespace kalvent
