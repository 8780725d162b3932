#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterPageParts.h"

namespace kalvent {

// One state list of the input/output page: a run of relay outputs or digital inputs.
struct IoList {
    std::u16string title;
    bool inputs = false;
    int first = 0;  // output or input index (0 = output 1 / input 1) of row 1
    std::vector<std::u16string> names;
    std::vector<std::u16string> states;  // "1" on, "0" off
};

// The input/output state page of one model without its widgets: the outputs and inputs of the
// chosen installation as its last status reported them. Read-only apart from the combobox.
// User-interface thread only.
class IoPageState {
  public:
    IoPageState(Context& ctx, const ParameterDefinitions& defs, ModelFamily model);

    void Refill();
    // Until the next refresh every state shows "0".
    void SelectEntry(int entry);
    // From the eleventh answer on: the states of the current installation's status.
    void RefreshStates();

    const std::vector<std::u16string>& InstallationEntries() const { return choice_.Entries(); }
    int SelectedEntry() const { return choice_.SelectedEntry(); }
    int CurrentInstallation() const { return choice_.Current(); }
    ModelFamily Family() const { return model_; }
    const std::vector<IoList>& Lists() const { return lists_; }

    std::uint64_t listsRevision = 0;
    std::uint64_t statesRevision = 0;

  private:
    void FillLists();

    Context& ctx_;
    const ParameterDefinitions& defs_;
    const ModelFamily model_;
    InstallationChoice choice_;
    std::vector<IoList> lists_;
};

}  // namespace kalvent
