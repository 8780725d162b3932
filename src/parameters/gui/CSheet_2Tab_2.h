#pragma once

#include "parameters/gui/RelayPage.h"

namespace kalvent {

// The relay table of the Toka 4700 Klima sheet.
class CSheet_2Tab_2 final : public RelayPage {
  public:
    CSheet_2Tab_2(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : RelayPage(ctx, events, ModelFamily::Toka4700Klima, parent) {}
};

}  // namespace kalvent
