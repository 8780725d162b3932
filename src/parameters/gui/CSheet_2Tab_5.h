#pragma once

#include "parameters/gui/IoStatePage.h"

namespace kalvent {

// The input/output states of the Toka 4700 Klima sheet.
class CSheet_2Tab_5 final : public IoStatePage {
  public:
    CSheet_2Tab_5(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : IoStatePage(ctx, events, ModelFamily::Toka4700Klima, parent) {}
};

}  // namespace kalvent
