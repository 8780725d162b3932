#pragma once

#include "parameters/gui/RelayTablePage.h"

namespace kalvent {

// The relay table of the Toka 2700 sheet.
class CSheet_3Tab_2 final : public RelayTablePage {
  public:
    CSheet_3Tab_2(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : RelayTablePage(ctx, events, ModelFamily::Toka2700, parent) {}
};

}  // namespace kalvent
