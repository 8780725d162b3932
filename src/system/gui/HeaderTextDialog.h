#pragma once

#include "gui/TakeCancelDialog.h"
#include "plant/Context.h"

class QLineEdit;

namespace kalvent {

// The header-text dialog: the line printed at the top of every protocol and program page, at
// most 80 characters, kept in the last-status block.
class HeaderTextDialog : public TakeCancelDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxChars = 80;
    explicit HeaderTextDialog(Context& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return edit_; }

  private:
    Context& ctx_;
    QLineEdit* edit_;
};

}  // namespace kalvent
