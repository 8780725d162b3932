#pragma once

#include "parameters/gui/IoPage.h"

namespace kalvent {

// The input/output states of the Toka 2700 sheet.
class CSheet_3Tab_5 final : public IoPage {
  public:
    CSheet_3Tab_5(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : IoPage(ctx, events, ModelFamily::Toka2700, parent) {}
};

}  // namespace kalvent
