#pragma once

#include "parameters/gui/ParameterEditorPage.h"

namespace kalvent {

// The installation parameters of the Toka 4700 Klima sheet.
class CSheet_2Tab_3 final : public ParameterEditorPage {
  public:
    CSheet_2Tab_3(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : ParameterEditorPage(ctx, events, ModelFamily::Toka4700Klima, ParameterSet::Installation, parent) {}
};

}  // namespace kalvent
