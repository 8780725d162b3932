#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterPageParts.h"
#include "parameters/ParameterRecords.h"
#include "parameters/ParameterStore.h"

namespace kalvent {

// The relay table page of one model without its widgets: the matrix of relays (rows) by step
// functions (columns 2..), the legend of the step functions, the column highlight and the
// buttons. A double click toggles a relay in the store at once. User-interface thread only.
class RelayPageState {
  public:
    static constexpr int kFirstFunctionColumn = 2;
    static constexpr int kNone = 1000;
    static constexpr std::uint32_t kHighlight = 0x32FF32;   // RGB(50,255,50)
    static constexpr std::uint32_t kBackground = 0xFFC896;  // RGB(255,200,150)

    RelayPageState(Context& ctx, ParameterStore& store, const ParameterDefinitions& defs, ModelFamily model);

    void Refill();
    void SelectEntry(int entry);
    // row < 0: the click hit no item.
    void Click(int row, int column);
    // The widget has sent the single click for the same point before.
    void DoubleClick(int row, int column);
    void Press(ParameterButton button);
    void SetArrived(int installation, ParameterSet set);
    void CheckTransfer();
    // True while a transfer the page asked for awaits its answer: only then is there anything to check.
    bool TransferAwaited() const { return watch_.Waiting(); }

    const std::vector<std::u16string>& InstallationEntries() const { return choice_.Entries(); }
    int SelectedEntry() const { return choice_.SelectedEntry(); }
    int CurrentInstallation() const { return choice_.Current(); }
    ModelFamily Family() const { return model_; }
    int Relays() const { return ParameterDefinitions::RowCount(model_, ParameterSet::Relay); }
    int Functions() const { return ParameterDefinitions::StepFunctionCount(model_); }
    // Column 1 the relay name, columns 2.. "X" or "-".
    std::u16string MatrixText(int row, int column) const;
    std::vector<std::u16string> HeaderTexts() const;
    std::u16string LegendName(int function) const;
    int HighlightedColumn() const { return highlightedColumn_; }
    int HighlightedFunction() const { return highlightedColumn_ - kFirstFunctionColumn; }
    bool HighlightOn() const { return highlightOn_; }
    std::uint32_t CellBackground(int column) const;
    std::uint32_t LegendBackground(int function) const;
    const std::u16string& StatusText() const { return status_; }

    // The level "Initialisieren" needs on this model's page.
    static int InitialiseLevel(ModelFamily model);

    std::uint64_t matrixRevision = 0;
    std::uint64_t legendRevision = 0;

  private:
    void Act(ParameterButton button);
    void ClearHighlight();

    Context& ctx_;
    ParameterStore& store_;
    const ParameterDefinitions& defs_;
    const ModelFamily model_;
    InstallationChoice choice_;
    ButtonGate gate_;
    TransferWatch watch_;
    std::u16string status_;
    int clickedRow_ = kNone;
    int clickedColumn_ = kNone;
    int highlightedColumn_ = -1;
    bool highlightOn_ = false;
    ParameterTransferRecord record_;
    RelayBlock readBefore_{};  // the cells before the read this page asked for
};

}  // namespace kalvent
