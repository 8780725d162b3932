#pragma once

#include "protocols/gui/ProtocolPage.h"

namespace kalvent {

// The protocol page of model sheet 1.
class CSheet_1Tab_1 : public ProtocolPage {
    Q_OBJECT
  public:
    explicit CSheet_1Tab_1(Context& ctx, QWidget* parent = nullptr) : ProtocolPage(ctx, 1, parent) {}
};

}  // namespace kalvent
