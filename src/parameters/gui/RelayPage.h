#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "gui/GuiLinkEvents.h"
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
class RelayPageState;

// The relay table page of a model sheet: the matrix of relays by step functions, toggled by a
// double click, and the legend of the step functions. The rules live in RelayPageState; this class
// wires the widgets to them. Relay answers reach it through the link's marks, taken by a short
// timer on the user-interface thread.
class RelayPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMarkMillis = 100;
    static constexpr int kTransferCheckMillis = 1000;
    static constexpr int kButtons = 5;

    RelayPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, QWidget* parent = nullptr);
    ~RelayPage() override;

    void Refill();
    void TakeMarks();
    void CheckTransfer();

    RelayPageState& Logic() { return *page_; }
    QComboBox* InstallationList() const { return installations_; }
    QTableWidget* Matrix() const { return matrix_; }
    QTableWidget* Legend() const { return legend_; }
    QPushButton* Button(ParameterButton button) const { return buttons_[static_cast<std::size_t>(button)]; }
    QLabel* StatusLine() const { return status_; }

  private:
    void BuildControls();
    void Mirror();
    void MirrorMatrix();
    void MirrorLegend();

    Context& ctx_;
    ParameterDefinitions defs_;
    ParameterStore store_;
    std::unique_ptr<RelayPageState> page_;
    ArrivalMarks arrivals_;
    QComboBox* installations_ = nullptr;
    QTableWidget* matrix_ = nullptr;
    QTableWidget* legend_ = nullptr;
    QLabel* status_ = nullptr;
    std::array<QPushButton*, kButtons> buttons_{};
    std::unique_ptr<MarkTimer> marks_;  // only while the page is shown
    QTimer transfers_;
    std::uint64_t matrixSeen_ = ~0ull;
    std::uint64_t legendSeen_ = ~0ull;
};

}  // namespace kalvent
