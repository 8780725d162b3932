#pragma once

#include <QDialog>
#include <functional>

#include "plant/Context.h"

class QTableWidget;
class QPushButton;

namespace kalvent {

// The installation selection dialog of the system page: pick a type (or "not configured") or an
// interface for the installation of the page's selected row. The page's operations are passed in.
class InstallationChoiceDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kNone = 1000000;
    enum Source { kNothing = 0, kTypeList = 1, kInterfaceList = 2 };

    InstallationChoiceDialog(const Context& ctx, std::function<void(int choice)> setType,
                             std::function<void(int interfaceType)> setInterface, QWidget* parent = nullptr);

    QTableWidget* TypeList() const { return types_; }
    QTableWidget* InterfaceList() const { return interfaces_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    int PickedRow() const { return pickedRow_; }
    int PickSource() const { return source_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply();

    std::function<void(int)> setType_;
    std::function<void(int)> setInterface_;
    QTableWidget* types_;
    QTableWidget* interfaces_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int pickedRow_ = kNone;
    int source_ = kNothing;
};

}  // namespace kalvent
