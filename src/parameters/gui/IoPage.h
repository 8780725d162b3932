#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GuiLinkEvents.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/gui/MarkTimer.h"

class QComboBox;
class QTableWidget;

namespace kalvent {

class Context;
class IoPageState;

// The input/output state page of a model sheet: the relay outputs and digital inputs of the
// chosen installation. The rules live in IoPageState; the states follow the link's round mark, taken
// by a short timer on the user-interface thread, so any number of answering controllers costs at
// most one refresh per tick.
class IoPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMarkMillis = 100;

    IoPage(Context& ctx, GuiLinkEvents& events, ModelFamily model, QWidget* parent = nullptr);
    ~IoPage() override;

    void Refill();
    void TakeMarks();

    IoPageState& Logic() { return *page_; }
    QComboBox* InstallationList() const { return installations_; }
    // The output lists and the input list, in page order.
    const std::vector<QTableWidget*>& Lists() const { return lists_; }

  private:
    void Mirror();

    GuiLinkEvents& events_;
    ParameterDefinitions defs_;
    std::unique_ptr<IoPageState> page_;
    QComboBox* installations_ = nullptr;
    std::vector<QTableWidget*> lists_;
    std::unique_ptr<MarkTimer> marks_;  // only while the page is shown
    std::uint64_t roundsSeen_ = 0;
    std::uint64_t listsSeen_ = ~0ull;
    std::uint64_t statesSeen_ = ~0ull;
};

}  // namespace kalvent
