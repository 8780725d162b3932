#pragma once

#include "protocols/gui/ProtocolPage.h"

namespace kalvent {

// The protocol page of model sheet 3.
class CSheet_3Tab_1 : public ProtocolPage {
    Q_OBJECT
  public:
    explicit CSheet_3Tab_1(Context& ctx, QWidget* parent = nullptr) : ProtocolPage(ctx, 3, parent) {}
};

}  // namespace kalvent
