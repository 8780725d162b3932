#pragma once

#include "parameters/gui/IoPage.h"

namespace kalvent {

// The input/output states of the Toka 4700 sheet.
class CSheet_1Tab_5 final : public IoPage {
  public:
    CSheet_1Tab_5(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr)
        : IoPage(ctx, events, ModelFamily::Toka4700, parent) {}
};

}  // namespace kalvent
