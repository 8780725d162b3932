#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "plant/Context.h"
#include "programs/ProgramDesk.h"
#include "shell/gui/OrderlyEnd.h"
#include "shell/gui/OverviewList.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kalvent {

class TrendGraph;
class NumberDisplay;
class PageSheet;
class SystemPage;
class TransferDialog;
class GuiLinkEvents;
class ShownTextLabel;

// The main window: the four property sheets, the overview list and the five number displays of
// the selected installation, the live graph, the installation selector and "ENDE" (OrderlyEnd).
//
// It follows the link only through the marks of GuiLinkEvents, taken by a short poll timer on
// the user-interface thread; it never waits for a worker.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPollMs = 150;
    static constexpr int kEndTimerMs = OrderlyEnd::kTimerMs;
    static const QColor kLitButton;
    static const QColor kUnlitButton;

    MainWindow(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Derives the installation kinds, enables the sheet buttons, refills the selector.
    void RefreshAfterSetup();
    // "Up/Download" of a program page: the transfer dialog for the page's model and installation.
    void OpenTransfer(int origin, int installation);
    void RefreshOverview();
    // The supervisor's second: number displays, one graph sample, indicators.
    void RefreshSecond();
    // Takes the marks the link set since the last call (the poll timer calls it).
    void PollLinkEvents();

    void ShowSheet(int sheet);  // 1..4
    void SetTemperatureUnit(int unit);
    // An orderly end without the question (a termination signal, see TerminationWatch): as
    // "ENDE" answered Yes.
    void RequestOrderlyEnd();
    void ShowAbout();

    int CurrentFamily() const { return currentFamily_; }
    int TemperatureLimit() const { return temperatureLimit_; }
    bool Finished() const { return orderlyEnd_->Finished(); }
    // The program images the editors edit and their shared program-modified flag.
    ProgramDesk& Desk() { return desk_; }

    QPushButton* EndButton() const { return end_; }
    QPushButton* SheetButton(int sheet) const { return sheetButtons_[static_cast<std::size_t>(sheet - 1)]; }
    PageSheet* Sheet(int sheet) const { return sheets_[static_cast<std::size_t>(sheet - 1)]; }
    SystemPage* SystemSheetPage() const { return systemPage_; }
    TransferDialog* Transfer() const { return transfer_; }
    QComboBox* Selector() const { return selector_; }
    ShownTextLabel* UnitLabel() const { return unit_; }
    ShownTextLabel* CaptionLabel() const { return caption_; }
    OverviewList* Overview() const { return overview_; }
    NumberDisplay* Display(int k) const { return displays_[static_cast<std::size_t>(k)]; }
    TrendGraph* Graph() const { return graph_; }
    // Names the installations that run a program without connection; hidden when there are none.
    QLabel* Banner() const { return banner_; }

  signals:
    void TemperatureUnitChanged(int unit);
    // After every change of the installation table: the pages refill their installation lists.
    void InstallationsChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // False when the program editor shown keeps an unsaved change: nothing may take over.
    bool LeaveProgramEditor();
    void FillSelector();
    void SelectorChanged(int index);
    void UpdateUnitLabel();
    // Greys the displays and the overview of the selected installation while it does not answer,
    // with the note in place of the unit, and updates the banner.
    void ShowLinkState();
    void SetButtonFace(QPushButton* button, const QColor& colour);
    void LayoutSelectorRow();

    Context& ctx_;
    GuiLinkEvents& events_;
    // The program images of the three models, for the program pages and the transfer dialog.
    std::unique_ptr<ProgramImages> images_;
    ProgramDesk desk_;
    int currentFamily_ = -1;
    int temperatureLimit_ = 250;
    std::array<QPushButton*, 4> sheetButtons_{};
    std::array<PageSheet*, 4> sheets_{};
    std::array<NumberDisplay*, 5> displays_{};
    SystemPage* systemPage_ = nullptr;
    TransferDialog* transfer_ = nullptr;
    QPushButton* end_ = nullptr;
    QComboBox* selector_ = nullptr;
    ShownTextLabel* unit_ = nullptr;
    ShownTextLabel* caption_ = nullptr;
    QLabel* banner_ = nullptr;
    QRect unitRect_;
    QString note_;  // the lost-connection note of the selected installation, empty while live
    OverviewList* overview_ = nullptr;
    TrendGraph* graph_ = nullptr;
    QTimer poll_;
    std::uint64_t secondsSeen_ = 0;
    OrderlyEnd* orderlyEnd_ = nullptr;
};

}  // namespace kalvent
