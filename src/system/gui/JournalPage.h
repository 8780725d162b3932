#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "journal/JournalView.h"
#include "plant/Context.h"
#include "platform/NewestRequestWorker.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvent {

class ShownTextLabel;

// The journal page: the chain check of the event journal at the top, the filters (installation,
// event kind, from/to date) and the records, newest first. It reads the journal when it is shown,
// on "Aktualisieren" and when the filter changes, on a thread of its own (a journal of years takes
// a while), keeping only the rows it lists; filtering, order and the check line come from
// JournalView. Records that do not verify and chain breaks are listed in red.
class JournalPage : public QWidget {
    Q_OBJECT
  public:
    // Rows the list holds at most: the newest that pass the filter.
    static constexpr std::size_t kMostRows = 2000;
    static constexpr int kColumns = 5;  // time, level, event, installation, details

    explicit JournalPage(Context& ctx, QWidget* parent = nullptr);
    ~JournalPage() override;

    // Reads the journal again and shows it with the present filter once it is read.
    void Reload();
    // A read is under way; what the page shows is that of the read before.
    bool Reading() const { return shownTicket_ != askedTicket_; }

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
    struct Request {
        std::uint64_t ticket;
        JournalFilter filter;
    };
    void Read();
    void TakeRead(std::uint64_t ticket, JournalRecordPage page);
    void FillEventChoices(const std::vector<std::string>& kinds);
    void ShowList(const std::vector<JournalEntry>& entries);
    JournalFilter Filter();

    Context& ctx_;
    std::uint64_t askedTicket_ = 0;
    std::uint64_t shownTicket_ = 0;
    ShownTextLabel* check_ = nullptr;
    QComboBox* installation_ = nullptr;
    QComboBox* event_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QPushButton* reload_ = nullptr;
    QTableWidget* list_ = nullptr;
    // Last, so that its thread ends before the widgets it reports to go.
    std::unique_ptr<NewestRequestWorker<Request>> reader_;
};

}  // namespace kalvent
