#pragma once

#include "parameters/gui/IoPage.h"

namespace kalvent {

// The input/output states of the Toka 4700 Klima sheet.
class CSheet_2Tab_5 final : public IoPage {
  public:
    CSheet_2Tab_5(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : IoPage(ctx, events, ModelFamily::Toka4700Klima, parent) {}
};

}  // namespace kalvent
