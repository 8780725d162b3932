#pragma once

#include <QWidget>

#include "installer/SetupRunner.h"

class QLabel;
class QProgressBar;

namespace setup {

// Shows which step runs while the set-up programs work, which may take minutes. The operator
// cannot close it: the launcher must wait for every step it started.
class SetupProgressWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SetupProgressWindow(QWidget* parent = nullptr);

    void Show(const StepProgress& step);
    QString stepText() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace setup
