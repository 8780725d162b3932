#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QPushButton;

namespace kalvent {

// A dialog that ends in two buttons at its foot, right-aligned: the one that takes what was
// entered (the default button) and the one that cancels (rejects). What taking does is the
// dialog's own: it connects to TakeButton().
class TakeCancelDialog : public QDialog {
    Q_OBJECT
  public:
    QPushButton* TakeButton() const { return take_; }
    QPushButton* CancelButton() const { return cancel_; }

  protected:
    using QDialog::QDialog;

    // Makes the two buttons and returns their row for the dialog's layout. Called after the
    // dialog's fields are made, so that the tab key reaches the buttons last.
    QHBoxLayout* ButtonRow(const QString& take, const QString& cancel);

  private:
    QPushButton* take_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kalvent
