#pragma once

#include <QWidget>
#include <vector>

#include "journal/JournalView.h"
#include "plant/Context.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvent {

class ShownTextLabel;

// The journal page: the chain check of the event journal at the top, the filters (installation,
// event kind, from/to date) and the records, newest first. It reads the journal files when it is
// shown and on "Aktualisieren"; filtering, order and the check line come from JournalView.
class CSheet_4Tab_1 : public QWidget {
    Q_OBJECT
  public:
    // Rows the list holds at most: the newest that pass the filter.
    static constexpr std::size_t kMostRows = 2000;
    static constexpr int kColumns = 5;  // time, level, event, installation, details

    explicit CSheet_4Tab_1(Context& ctx, QWidget* parent = nullptr);

    // Reads the journal again and shows it with the present filter.
    void Reload();

    ShownTextLabel* CheckLine() const { return check_; }
    QComboBox* InstallationFilter() const { return installation_; }
    QComboBox* EventFilter() const { return event_; }
    QLineEdit* FromDate() const { return from_; }
    QLineEdit* ToDate() const { return to_; }
    QPushButton* ReloadButton() const { return reload_; }
    QTableWidget* List() const { return list_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillEventChoices();
    void ShowList();
    JournalFilter Filter();

    Context& ctx_;
    JournalContents contents_;
    ShownTextLabel* check_ = nullptr;
    QComboBox* installation_ = nullptr;
    QComboBox* event_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QPushButton* reload_ = nullptr;
    QTableWidget* list_ = nullptr;
};

}  // namespace kalvent
