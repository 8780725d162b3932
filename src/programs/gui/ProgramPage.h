#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ModelFamily.h"
#include "programs/ShownProgram.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;

namespace kalvent {

class ClickableLabel;
class Context;
class TextStore;
class FileNameBox;
class ProgramPageState;
struct ProgramDesk;

// The "Programme" page of a model sheet. All rules live in ProgramPageState; this class turns widget
// events into page events and mirrors the page's state into the widgets afterwards. The page
// logic stays out of this header: the image headers it needs use names that Qt defines as macros.
class ProgramPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFields = 6;
    static constexpr int kLists = 5;

    ProgramPage(Context& ctx, ProgramDesk& desk, ModelFamily family, QWidget* parent = nullptr);
    ~ProgramPage() override;

    // The program as the page shows it, for printing.
    ShownProgram Shown() const;
    // The operator leaves the page: a pending change is saved first. False when it was not
    // written: the page must stay, with its edits and the focus where the operator goes on.
    bool Leave();
    ProgramPageState& Logic() { return *page_; }

    // Tests choose from the step list's context menu here instead of a real popup; the hook gets
    // the menu as it would open and returns the chosen action (nullptr: closed).
    using MenuHook = std::function<QAction*(QMenu&)>;
    static void SetMenuHook(MenuHook hook);

    QComboBox* InstallationList() const { return installations_; }
    QComboBox* ProgramList() const { return programs_; }
    QLabel* ProgramNumber() const { return programNumber_; }
    QTableWidget* StepList() const { return steps_; }
    QLabel* StepNumber() const { return stepNumber_; }
    QLineEdit* Field(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    QComboBox* Options(int k) const { return options_[static_cast<std::size_t>(k)]; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* UpDownButton() const { return upDown_; }
    ClickableLabel* DeleteProgramLabel() const { return deleteProgram_; }
    ClickableLabel* InitialiseFileLabel() const { return initialiseFile_; }
    ClickableLabel* PrintLabel() const { return print_; }
    QComboBox* FileList() const;

  signals:
    // "Up/Download" at a permitted level: the transfer dialog for this page's installation.
    void UpDownRequested(int origin, int installation);

  public slots:
    // A transfer filled the image: the program list and the steps show it again.
    void RefreshAfterUpload();
    // The temperature unit changed: the steps show in the new unit.
    void UnitChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls, row by row from the top, each row in a file of its own; the focus goes
    // through them in the order they are made in.
    void BuildControls();
    void BuildHeadRow();
    void BuildStepList();
    // Returns the edit row's lower edge, which the button row keeps its distance from.
    int BuildEditRow();
    void BuildButtonRow(int editRowBottom);
    // Widget events to page events, each followed by mirroring the page's state.
    void ConnectControls();
    void Print();
    void Mirror();
    void MirrorRows();
    void MirrorMark();
    void MirrorPrograms();
    void MirrorOptions();
    void MirrorFiles();
    void ShowProgramName();
    void RowClicked(int row, bool right);
    void OpenContextMenu(const QPoint& globalPos);
    void FileNameEdited(const QString& text);

    Context& ctx_;
    std::unique_ptr<ProgramPageState> page_;
    const TextStore& texts_;
    QComboBox* installations_ = nullptr;
    QComboBox* programs_ = nullptr;
    QLabel* programNumber_ = nullptr;
    QTableWidget* steps_ = nullptr;
    QLabel* stepNumber_ = nullptr;
    std::array<QLineEdit*, kFields> fields_{};
    std::array<QComboBox*, kLists> options_{};
    QPushButton* apply_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* upDown_ = nullptr;
    ClickableLabel* deleteProgram_ = nullptr;
    ClickableLabel* initialiseFile_ = nullptr;
    ClickableLabel* print_ = nullptr;
    FileNameBox* files_ = nullptr;
    std::uint64_t rowsSeen_ = ~0ull;
    std::uint64_t programsSeen_ = ~0ull;
    std::uint64_t optionsSeen_ = ~0ull;
    std::uint64_t filesSeen_ = ~0ull;
    int markShown_ = -1;
};

}  // namespace kalvent
