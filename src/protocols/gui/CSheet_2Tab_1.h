#pragma once

#include "protocols/gui/ProtocolPage.h"

namespace kalvent {

// The protocol page of model sheet 2.
class CSheet_2Tab_1 : public ProtocolPage {
    Q_OBJECT
  public:
    explicit CSheet_2Tab_1(Context& ctx, QWidget* parent = nullptr) : ProtocolPage(ctx, 2, parent) {}
};

}  // namespace kalvent
