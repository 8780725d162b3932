#pragma once

#include <QDialog>

#include "plant/Context.h"

class QLineEdit;
class QPushButton;

namespace kalvent {

// The header-text dialog: the line printed at the top of every protocol and program page, at
// most 80 characters, kept in the last-status block.
class HeaderTextDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxChars = 80;
    explicit HeaderTextDialog(Context& ctx, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return edit_; }
    QPushButton* TakeButton() const { return take_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    Context& ctx_;
    QLineEdit* edit_;
    QPushButton* take_;
    QPushButton* cancel_;
};

}  // namespace kalvent
