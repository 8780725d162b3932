#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "gui/GuiLinkEvents.h"
#include "gui/ListCellEditor.h"
#include "link/LinkEvents.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterPageParts.h"
#include "parameters/ParameterStore.h"
#include "parameters/gui/MarkTimer.h"
#include "parameters/gui/PageLists.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kalvent {

class Context;
class ParameterPageState;

// The installation or calibration parameter page of a model sheet. All rules live in
// ParameterPageState; this class turns widget events into page events and mirrors the page's state
// into the widgets afterwards. The link's answers reach it only through the marks of
// GuiLinkEvents, taken by a short timer on the user-interface thread: however many controllers
// answer, a page rebuilds at most once per tick.
class ParameterPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMarkMillis = 100;
    static constexpr int kTransferCheckMillis = 1000;
    static constexpr int kButtons = 6;

    ParameterPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, ParameterSet set,
                  QWidget* parent = nullptr);
    ~ParameterPage() override;

    // Start-up and every change of the installation table.
    void Refill();
    // Takes the link's marks now; the timer does it every kMarkMillis.
    void TakeMarks();
    // What the one-second timer does: an overdue transfer becomes the status line.
    void CheckTransfer();

    ParameterPageState& Logic() { return *page_; }
    ListCellEditor& Editor() { return edit_; }
    QComboBox* InstallationList() const { return installations_; }
    QTableWidget* ParameterList() const { return list_; }
    // Null on an installation page.
    QTableWidget* InputList() const { return inputs_; }
    QPushButton* Button(ParameterButton button) const { return buttons_[static_cast<std::size_t>(button)]; }
    QLabel* StatusLine() const { return status_; }

  private:
    void BuildControls(ParameterSet set);
    void Mirror();
    void MirrorInstallations();
    void MirrorRows();
    void MirrorInputs();
    void TellBoxText();
    void DropStaleBox();
    void Clicked(int row, int column);
    void DoubleClicked(int row, int column);
    void Pressed(ParameterButton button);

    Context& ctx_;
    GuiLinkEvents& events_;
    const ParameterSet set_;
    ParameterDefinitions defs_;
    ParameterStore store_;
    ListCellEditor edit_;
    std::unique_ptr<ParameterPageState> page_;
    QComboBox* installations_ = nullptr;
    QTableWidget* list_ = nullptr;
    QTableWidget* inputs_ = nullptr;
    QLabel* status_ = nullptr;
    std::array<QPushButton*, kButtons> buttons_{};
    std::unique_ptr<MarkTimer> marks_;  // only while the page is shown
    QTimer transfers_;
    ArrivalMarks arrivals_;
    std::uint64_t inputRoundsSeen_ = 0;
    std::uint64_t rowsSeen_ = ~0ull;
    std::uint64_t inputsSeen_ = ~0ull;
};

}  // namespace kalvent
