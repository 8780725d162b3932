/*
 * Turns clicks and button presses on the relay page into store changes or transfer requests, and
 * answers the view's questions about texts and colours. Cell texts are read from the store when
 * asked for, so the page keeps no matrix of its own; the two revisions move to tell the view to
 * read again. A transfer starts in Act, which arms watch_ and record_, and ends in SetArrived when
 * the answer comes or in CheckTransfer when it is overdue. Cell changes are noted by comparing an
 * earlier copy of the relay block with the store.
 */
#include "parameters/RelayPageState.h"

#include "core/UserLevels.h"
#include "parameters/ParameterRecords.h"
#include "plant/JournalSetup.h"
#include "platform/Utf8Path.h"
#include "texts/SystemTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

// The shift foreman's level, one below kChangeLevel.
constexpr int kShiftForemanLevel = 2;

}  // namespace

RelayPageState::RelayPageState(Context& ctx, ParameterStore& store, const ParameterDefinitions& defs,
                               ModelFamily model)
    : ctx_(ctx), store_(store), defs_(defs), model_(model), choice_(model), gate_(ctx) {}

int RelayPageState::InitialiseLevel(ModelFamily model) {
    // The Klima and Toka 2700 tables may be reset by the shift foreman as well.
    return model == ModelFamily::Toka4700 ? kChangeLevel : kShiftForemanLevel;
}

void RelayPageState::Refill() {
    choice_.Fill(ctx_);
    ++matrixRevision;
    ++legendRevision;
}

// When Select returns false, highlight and revisions stay as they are. Otherwise the legend moves
// too, since its names depend on the kind of the chosen installation.
void RelayPageState::SelectEntry(int entry) {
    if (!choice_.Select(entry))
        return;
    ClearHighlight();
    ++matrixRevision;
    ++legendRevision;
}

void RelayPageState::ClearHighlight() {
    highlightOn_ = false;
    highlightedColumn_ = -1;
}

// A click on column 4 highlights function 2 (4 - 2). One on column 0 or 1, or beside the items,
// where the column is taken as 0, switches the highlight off.
void RelayPageState::Click(int row, int column) {
    clickedRow_ = row < 0 ? kNone : row;
    clickedColumn_ = row < 0 ? 0 : column;
    highlightOn_ = clickedColumn_ >= kFirstFunctionColumn;
    highlightedColumn_ = highlightOn_ ? clickedColumn_ : -1;
    ++matrixRevision;
    ++legendRevision;
}

void RelayPageState::DoubleClick(int row, int column) {
    if (!gate_.Permitted(kChangeLevel, false))
        return;
    // Only a cell of the matrix is toggled: column 5 stands for function 3, while the name column
    // 1 would give -1. The click position is reset below in either case.
    if (row >= 0 && row < Relays() && column >= kFirstFunctionColumn &&
        column < kFirstFunctionColumn + Functions()) {
        const int i = choice_.Current();
        const RelayBlock before = store_.Relay(i);
        store_.ToggleRelay(i, column - kFirstFunctionColumn, row);
        NoteRelayChanges(ctx_, i, "toggled", defs_, model_, before, store_.Relay(i));
        ++matrixRevision;
    }
    clickedColumn_ = 0;
    clickedRow_ = kNone;
}

void RelayPageState::Press(ParameterButton button) {
    if (button == ParameterButton::Apply)
        return;  // the matrix edits the store directly
    const int level = button == ParameterButton::Initialise ? InitialiseLevel(model_) : kChangeLevel;
    if (!gate_.Passes(button, level, choice_.Current(), ParameterSet::Relay))
        return;
    Act(button);
}

void RelayPageState::Act(ParameterButton button) {
    const int i = choice_.Current();
    // Taken before the switch because Initialise and LoadFile overwrite the block; a copy made
    // afterwards would show no differences.
    const RelayBlock before = store_.Relay(i);
    auto note = [&](const char* event) {
        return ParameterEvent(event, i, ParameterSet::Relay, UserLevel(ctx_));
    };
    const std::string file = PathToUtf8(ctx_.paths.RelayParameterFile());
    switch (button) {
        case ParameterButton::Initialise: {
            store_.Initialise(i, model_, ParameterSet::Relay);
            ++matrixRevision;
            const int changes =
                NoteRelayChanges(ctx_, i, "initialised", defs_, model_, before, store_.Relay(i));
            Note(ctx_, note("parameters initialised").Set("changes", changes));
            return;
        }
        case ParameterButton::Load: {
            // The file replaces the relay tables of all installations, but the comparison below
            // covers just the selected one. After a failed load the store still holds its old
            // content.
            const bool ok = store_.LoadFile(ParameterFile::Relays);
            ++matrixRevision;
            const int changes = NoteRelayChanges(ctx_, i, "loaded", defs_, model_, before, store_.Relay(i));
            Note(ctx_, note("parameters loaded")
                           .Set("file", file)
                           .Set("changes", changes)
                           .Set("outcome", ok ? "loaded" : "not loaded"));
            return;
        }
        case ParameterButton::Save: {
            const bool ok = store_.SaveFile(ParameterFile::Relays);
            Note(ctx_, note("parameters saved").Set("file", file).Set("outcome", ok ? "saved" : "not saved"));
            return;
        }
        case ParameterButton::Send:
            // This only leaves a request, so the case returns before an answer can be known;
            // SetArrived or CheckTransfer records the outcome.
            store_.RequestWrite(i, model_, ParameterSet::Relay);
            watch_.Start(i, ParameterSet::Relay, ctx_.clock.SteadyMillis());
            status_.clear();
            record_.Requested(ctx_, i, ParameterSet::Relay, false);
            return;
        case ParameterButton::Fetch:
            store_.RequestRead(i, ParameterSet::Relay);
            watch_.Start(i, ParameterSet::Relay, ctx_.clock.SteadyMillis());
            status_.clear();
            // Kept in a member because the comparison happens in a later call, SetArrived, when
            // the answer has already overwritten the store.
            readBefore_ = before;
            record_.Requested(ctx_, i, ParameterSet::Relay, true);
            return;
        case ParameterButton::Apply:
            return;
    }
}

void RelayPageState::SetArrived(int installation, ParameterSet set) {
    if (set != ParameterSet::Relay)
        return;
    // An answer this page did not wait for still redraws the matrix, since the store may have
    // changed; status and record belong to the awaited transfer alone.
    const bool ours = watch_.Arrived(installation, set);
    if (ours)
        status_.clear();
    ++matrixRevision;
    if (!ours)
        return;
    // A read is compared cell by cell with readBefore_; an answered write passes -1 in place of a
    // change count.
    record_.Ended(ctx_, installation, ParameterSet::Relay, "complete",
                  record_.Reading() ? NoteRelayChanges(ctx_, installation, "read", defs_, model_, readBefore_,
                                                       store_.Relay(installation))
                                    : -1);
}

void RelayPageState::CheckTransfer() {
    // The installation comes from watch_ and not from the current choice, which may have moved on
    // since the request. matrixRevision also moves for the status text, which has no revision of
    // its own.
    if (auto i = watch_.Overdue(ctx_, ctx_.clock.SteadyMillis())) {
        status_ = NoAnswerText(ctx_.texts, *i);
        ++matrixRevision;
        record_.Ended(ctx_, *i, ParameterSet::Relay, "no answer");
    }
}

std::u16string RelayPageState::MatrixText(int row, int column) const {
    if (row < 0 || row >= Relays())
        return {};
    if (column == 1)
        return defs_.RelayPageRowName(model_, row);
    // Column 0 gives -2 and so ends in the empty text, like columns beyond the last function.
    const int function = column - kFirstFunctionColumn;
    if (function < 0 || function >= Functions())
        return {};
    return store_.RelayOn(choice_.Current(), function, row) ? u"X" : u"-";
}

std::vector<std::u16string> RelayPageState::HeaderTexts() const {
    // With two columns ahead of the functions, function 0 stands in column 2 under the heading 1.
    std::vector<std::u16string> texts{u"", ctx_.texts.Get(SystemText::RelayTable)};
    for (int f = 1; f <= Functions(); ++f)
        texts.push_back(FormatText(u"%d", f));
    return texts;
}

std::u16string RelayPageState::LegendName(int function) const {
    const int subType = SubTypeOfKind(ctx_.table.InstallationKind(choice_.Current()));
    return defs_.StepFunctionName(model_, subType, function);
}

std::uint32_t RelayPageState::CellBackground(int column) const {
    return column == highlightedColumn_ ? kHighlight : kBackground;
}

std::uint32_t RelayPageState::LegendBackground(int function) const {
    return highlightOn_ && function == HighlightedFunction() ? kHighlight : kBackground;
}

}  // namespace kalvent
