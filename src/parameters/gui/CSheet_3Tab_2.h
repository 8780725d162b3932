#pragma once

#include "parameters/gui/RelayPage.h"

namespace kalvent {

// The relay table of the Toka 2700 sheet.
class CSheet_3Tab_2 final : public RelayPage {
  public:
    CSheet_3Tab_2(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : RelayPage(ctx, events, ModelFamily::Toka2700, parent) {}
};

}  // namespace kalvent
