#pragma once

#include <QDialog>

#include "installer/SetupPlan.h"

namespace setup {

// The launcher's one dialog: the system's version and language, and three buttons that each close
// it as "cancel" after setting the choice; Escape and the window's close leave.
class SetupDialog : public QDialog {
    Q_OBJECT
  public:
    SetupDialog(const QString& versionText, const QString& languageText, QWidget* parent = nullptr);

    Choice choice() const { return choice_; }

  private:
    void Choose(Choice choice);

    Choice choice_ = Choice::Leave;
};

// The dialog's background colour.
QColor SetupBackground();

// Pixels of `dx` × `dy` dialog units for `font`: a horizontal unit is a quarter of the font's mean
// character width, a vertical unit an eighth of its height.
QSize DialogUnits(const QFont& font, int dx, int dy);

}  // namespace setup
