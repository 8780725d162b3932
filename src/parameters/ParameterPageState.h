#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CellEdit.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterPageParts.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterRecords.h"
#include "parameters/ParameterStore.h"

namespace kalvent {

// One row of the live input list of a calibration page.
struct InputRow {
    int channel = 0;
    std::u16string name;
    std::u16string adc;     // raw converter value
    std::u16string actual;  // scaled measured value
};

// The installation or calibration parameter page of one model without its widgets: the
// combobox, the parameter list with its "Wert" and "Eingabe" columns, the cell editor rules and
// the buttons. Messages and questions go to the context's operator. The widget feeds events in,
// mirrors the state out, and rebuilds its list when rowsRevision changes. User-interface thread
// only; the link's notifications reach it through the widget.
class ParameterPageState {
  public:
    static constexpr int kColumns = 6;
    static constexpr int kEntryColumn = 5;
    static constexpr int kValueColumn = 4;
    static constexpr int kNone = 1000;  // clicked row or column: none

    ParameterPageState(Context& ctx, ParameterStore& store, const ParameterDefinitions& defs, CellEdit& edit,
                       ModelFamily model, ParameterSet set);

    // Start-up and every change of the installation table: combobox filled, first entry chosen.
    void Refill();
    // Ends a pending entry first, as every button does.
    void SelectEntry(int entry);

    // The widget keeps the text of the open edit box here while the operator types.
    void BoxTextChanged(std::u16string text) { boxText_ = std::move(text); }
    // Single click on the list (row < 0: no item). Ends a pending entry first.
    void Click(int row, int column);
    // Double click: permission, pending entry, then the cell editor. True when a box opens.
    bool DoubleClick(int row, int column);
    void Press(ParameterButton button);

    // An accepted answer for this set (any installation): the list shows the store again.
    void SetArrived(int installation, ParameterSet set);
    // Called now and then by the widget (a timer): reports an overdue transfer.
    void CheckTransfer();
    // True while a transfer the page asked for awaits its answer: only then is there anything to check.
    bool TransferAwaited() const { return watch_.Waiting(); }
    // Every 21st answer: the input list of a calibration page.
    void RefreshInputs();

    const std::vector<std::u16string>& InstallationEntries() const { return choice_.Entries(); }
    int SelectedEntry() const { return choice_.SelectedEntry(); }
    int CurrentInstallation() const { return choice_.Current(); }
    ModelFamily Family() const { return model_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    std::u16string CellText(int row, int column) const;
    const std::array<int, kColumns>& ColumnKinds() const { return kinds_; }
    const std::vector<InputRow>& Inputs() const { return inputs_; }
    int ClickedRow() const { return clickedRow_; }
    int ClickedColumn() const { return clickedColumn_; }
    // Empty, or what became of the last transfer ("no answer").
    const std::u16string& StatusText() const { return status_; }

    std::uint64_t rowsRevision = 0;
    std::uint64_t inputsRevision = 0;

  private:
    void FillList();
    void FillInputs();
    void CommitPending();
    int SubType() const;
    std::vector<std::string> Column(int column) const;
    void Act(ParameterButton button);

    Context& ctx_;
    ParameterStore& store_;
    const ParameterDefinitions& defs_;
    CellEdit& edit_;
    const ModelFamily model_;
    const ParameterSet set_;
    InstallationChoice choice_;
    ButtonGate gate_;
    TransferWatch watch_;
    std::array<int, kColumns> kinds_{kCellFixed, kCellFixed, kCellFixed, kCellFixed, kCellFixed, kCellRowTwo};
    std::vector<ParameterRow> rows_;
    std::vector<std::string> entries_;  // column 5
    std::vector<InputRow> inputs_;
    std::u16string boxText_;
    std::u16string status_;
    int clickedRow_ = kNone;
    int clickedColumn_ = kNone;
    ParameterTransferRecord record_;
};

}  // namespace kalvent
