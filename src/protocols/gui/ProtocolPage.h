#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plant/Context.h"
#include "protocols/ProtocolDesk.h"
#include "protocols/ProtocolPageState.h"
#include "protocols/ProtocolSearchRunner.h"
#include "protocols/SealMarkRunner.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kalvent {

// The "Protokolle" page of a model sheet: the protocols of one installation of the model, of one
// day or all, narrowed by a search, a chosen protocol shown on a time grid, printed, its batch
// report saved as a PDF or printed, and handed to the laboratory program.
class ProtocolPage : public QWidget {
    Q_OBJECT
  public:
    // The seal verdict (ProtocolVerdictState as int) of a file in the list, beside its tool tip;
    // kSealPending until its check is done.
    static constexpr int kSealRole = Qt::UserRole + 1;
    static constexpr int kSealPending = -1;

    // The search asks the database this long after the last keystroke.
    static constexpr int kSearchPauseMillis = 300;

    ProtocolPage(Context& ctx, ModelFamily family, QWidget* parent = nullptr);
    ~ProtocolPage() override;

    // After a change of the installation table: the installations of the model afresh.
    void FillInstallations();
    // Shows the chosen file again, on the grid now set, when one is shown.
    void Redisplay();

    // The model whose installations the page lists.
    ModelFamily Family() const { return family_; }
    QComboBox* Installations() const { return installations_; }
    QLineEdit* Folder() const { return folder_; }
    QLabel* Count() const { return count_; }
    QListWidget* Files() const { return files_; }
    QLabel* NoneFound() const { return noneFound_; }
    QDateEdit* Date() const { return date_; }
    QSpinBox* Grid() const { return grid_; }
    QPushButton* ShowAllButton() const { return showAll_; }
    QPushButton* OpenButton() const { return open_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* GraphButton() const { return graph_; }
    QPushButton* ReportButton() const { return report_; }
    QLineEdit* Search() const { return search_; }
    QPlainTextEdit* Text() const { return text_; }
    const std::filesystem::path& ChosenFile() const { return state_.Chosen(); }
    // The protocol that "Drucken" and the time grid act on; empty while none is shown.
    const std::filesystem::path& ShownFile() const { return state_.Shown(); }
    bool FileLoaded() const { return state_.Loaded(); }

    // Tests start the laboratory program through this instead of a real process.
    static void SetStarterForTests(ProgramStarter starter);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ChooseInstallation(int entry);
    void ListDay();
    void ListAll();
    void List(const std::optional<LocalTime>& day);
    void Reset();
    void ChooseFile();
    void ShowChosen();
    void Print();
    void StartGraph();
    void ShowListed();
    void SearchDone(std::uint64_t ticket, const ProtocolSearchResult& found);
    void ShowFound(const ProtocolSearchResult& found);
    void ShowMark(std::uint64_t ticket, std::size_t index, const SealMark& mark);
    void MirrorButtons();
    void Report();

    Context& ctx_;
    const ModelFamily family_;
    std::vector<DeskInstallation> desk_;
    std::filesystem::path folder_path_;
    ProtocolPageState state_;
    std::vector<std::string> listed_;  // the protocols of the folder listed; the search narrows them
    QTimer searchPause_;
    SearchTickets tickets_;
    SearchOutage outage_;
    // Its destructor waits for a running search, whose answer is posted to this page.
    std::unique_ptr<ProtocolSearchRunner> runner_;
    // Checks the seals of the files listed; marks of an older list (a smaller ticket) are dropped.
    std::unique_ptr<SealMarkRunner> marks_;
    std::uint64_t markTicket_ = 0;

    QComboBox* installations_;
    QLineEdit* folder_;
    QLabel* count_;
    QListWidget* files_;
    QLabel* noneFound_;
    QDateEdit* date_;
    QSpinBox* grid_;
    QPushButton* showAll_;
    QPushButton* open_;
    QPushButton* print_;
    QPushButton* graph_;
    QPushButton* report_;
    QLineEdit* search_;
    QPlainTextEdit* text_;
};

}  // namespace kalvent
