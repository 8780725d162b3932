/*
 * Builds the named input and output lists of the chosen installation and holds their states as "0"
 * or "1" texts. A change of selection rebuilds the lists from the model's shapes, while a refresh
 * only overwrites the states. Each path raises its own revision counter, which tells the two kinds
 * of change apart.
 */
#include "parameters/IoPageState.h"

#include "texts/SystemTexts.h"

namespace kalvent {

namespace {

struct ListShape {
    SystemText title;
    bool inputs;
    int first;
    int count;
};

// Outputs 36..40 exist in the status but drive nothing that is shown.
constexpr ListShape k4700Lists[] = {{SystemText::Outputs1To24, false, 0, 24},
                                    {SystemText::Outputs25To35, false, 24, 11},
                                    {SystemText::Inputs1To10, true, 0, 10}};
constexpr ListShape k2700Lists[] = {{SystemText::Outputs1To14, false, 0, 14},
                                    {SystemText::Inputs1And2, true, 0, 2}};

}  // namespace

IoPageState::IoPageState(Context& ctx, const ParameterDefinitions& defs, ModelFamily model)
    : ctx_(ctx), defs_(defs), model_(model), choice_(model) {
    FillLists();
}

void IoPageState::Refill() {
    choice_.Fill(ctx_);
    FillLists();
}

void IoPageState::SelectEntry(int entry) {
    if (choice_.Select(entry))
        FillLists();
}

void IoPageState::FillLists() {
    const int subType = SubTypeOfKind(ctx_.table.InstallationKind(choice_.Current()));
    std::span<const ListShape> shapes = k4700Lists;
    if (model_ == ModelFamily::Toka2700)
        shapes = k2700Lists;
    lists_.clear();
    for (const auto& s : shapes) {
        IoList list{ctx_.texts.Get(s.title), s.inputs, s.first, {}, {}};
        // k is the controller's own channel number, not the row: the second 4700 list covers
        // outputs 24 to 34.
        for (int k = s.first; k < s.first + s.count; ++k) {
            list.names.push_back(s.inputs ? defs_.InputName(model_, subType, k)
                                          : defs_.RelayName(model_, subType, k));
            // Rebuilt rows show "0" until the next RefreshStates, whatever the controller reports.
            list.states.push_back(u"0");
        }
        lists_.push_back(std::move(list));
    }
    ++listsRevision;
}

void IoPageState::RefreshStates() {
    // One snapshot serves all lists, so the rows shown together belong to the same status.
    const StatusRecord status = ctx_.Record(choice_.Current()).status.Load();
    for (auto& list : lists_) {
        for (std::size_t r = 0; r < list.states.size(); ++r) {
            const int k = list.first + static_cast<int>(r);
            const bool on = list.inputs ? status.DigitalInput(k) : status.RelayOutput(k);
            list.states[r] = on ? u"1" : u"0";
        }
    }
    // Rises on every refresh, even when no state differs.
    ++statesRevision;
}

}  // namespace kalvent
