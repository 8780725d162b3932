/*
 * Runs a parameter page without widgets: it shows one installation's set, takes typed entries and
 * turns button presses into store operations. FillList reads the rows from the store and copies
 * their values into a separate entry column. An edit runs from DoubleClick through the box text to
 * CommitPending, which changes only that entry column; Apply then writes the column to the store.
 * Send and Fetch merely start a transfer, which ends later in SetArrived or CheckTransfer.
 */
#include "parameters/ParameterPageState.h"

#include "core/TextCodec.h"
#include "core/UserLevels.h"
#include "parameters/ParameterRecords.h"
#include "parameters/ParameterText.h"
#include "plant/JournalSetup.h"
#include "platform/Utf8Path.h"
#include "texts/SystemTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

// The channel number is kept beside the name because RefreshInputs uses it as the index into the
// status record's arrays.
struct InputChannel {
    int channel;
    SystemText name;
};
constexpr std::array<InputChannel, 8> kInputs4700{{{0, SystemText::ChamberTemperature},
                                                   {1, SystemText::HumidityTemperature},
                                                   {2, SystemText::CoreTemperature},
                                                   {3, SystemText::ReferenceChannel},
                                                   {4, SystemText::SmokeTemperature1},
                                                   {5, SystemText::SmokeTemperature2},
                                                   {6, SystemText::CatalystTemperature},
                                                   {7, SystemText::ReferenceChannelTenths}}};
// Channel 1 is absent, so the second row reads channel 2. A row's position must therefore not be
// taken for its channel number.
constexpr std::array<InputChannel, 3> kInputs2700{{{0, SystemText::ChamberTemperature},
                                                   {2, SystemText::CoreTemperature},
                                                   {3, SystemText::ReferenceChannel}}};

// Channels 0..3 measure in hundredths, 4..7 in tenths.
std::u16string ActualText(int channel, std::int16_t raw) {
    // The same raw 2150 gives 21.50 on channel 3 and 215.0 on channel 4. The floating-point
    // divisors keep the decimals that an integer division would drop.
    return channel < 4 ? FormatText(u"%6.2f", raw / 100.0) : FormatText(u"%7.1f", raw / 10.0);
}

}  // namespace

ParameterPageState::ParameterPageState(Context& ctx, ParameterStore& store, const ParameterDefinitions& defs,
                                       CellEdit& edit, ModelFamily model, ParameterSet set)
    : ctx_(ctx),
      store_(store),
      defs_(defs),
      edit_(edit),
      model_(model),
      set_(set),
      choice_(model),
      gate_(ctx) {
    FillList();
    FillInputs();
}

// Looked up anew on each call, so a kind changed in the installation table takes effect at the
// next FillList.
int ParameterPageState::SubType() const {
    return SubTypeOfKind(ctx_.table.InstallationKind(choice_.Current()));
}

void ParameterPageState::Refill() {
    CommitPending();
    choice_.Fill(ctx_);
    // The input rows are built once, here; later answers only overwrite their texts.
    FillList();
}

void ParameterPageState::SelectEntry(int entry) {
    // The open entry belongs to the installation shown so far; left open, it would be committed
    // into the list of the next one.
    CommitPending();
    // When the choice reports no change the list stays as it is, including entries not yet
    // applied. Refill differs: it rebuilds every time, since the same installation may have got
    // another kind.
    if (choice_.Select(entry))
        FillList();
}

void ParameterPageState::FillList() {
    rows_ = FillParameterRows(store_, defs_, choice_.Current(), model_, set_, SubType());
    // Each entry restarts as a copy of the stored value, so rebuilding the list discards whatever
    // was typed but not applied. Both vectors keep the same length, which CellText and Column rely
    // on when they use one row index for both.
    entries_.clear();
    for (const auto& r : rows_)
        entries_.push_back(r.value);
    ++rowsRevision;
}

void ParameterPageState::FillInputs() {
    // For the other sets the list stays empty, and that is what makes RefreshInputs return at
    // once.
    inputs_.clear();
    if (set_ != ParameterSet::Calibration)
        return;
    std::span<const InputChannel> channels = kInputs4700;
    if (model_ == ModelFamily::Toka2700)
        channels = kInputs2700;
    for (const auto& c : channels)
        inputs_.push_back({c.channel, ctx_.texts.Get(c.name), u"0", ActualText(c.channel, 0)});
    ++inputsRevision;
}

void ParameterPageState::RefreshInputs() {
    if (inputs_.empty())
        return;
    // One snapshot serves all rows, so the raw and scaled figures shown together come from the
    // same status.
    const StatusRecord s = ctx_.Record(choice_.Current()).status.Load();
    for (auto& row : inputs_) {
        const auto k = static_cast<std::size_t>(row.channel);
        row.adc = FormatText(u"%d", static_cast<unsigned>(s.adcRaw[k]));
        row.actual = ActualText(row.channel, s.analogValue[k]);
    }
    ++inputsRevision;
}

std::u16string ParameterPageState::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount())
        return {};
    const auto& r = rows_[static_cast<std::size_t>(row)];
    switch (column) {
        case 1:
            return FormatText(u"%d", r.nr);
        case 2:
            return r.name;
        case 3:
            return r.span;
        case kValueColumn:
            return FromLatin1(r.value);
        case kEntryColumn:
            return FromLatin1(entries_[static_cast<std::size_t>(row)]);
        default:
            return {};
    }
}

// Ends the open edit in two steps: the box text goes into its cell, then the last edited cell is
// checked and handed to CommitEntry with the whole entry column. Without an active edit it does
// nothing, so callers may call it freely. The store is not touched.
void ParameterPageState::CommitPending() {
    if (!edit_.editActive)
        return;
    // Fetched before the edit is ended, as the fallback for a text without a number: a cell that
    // held 12 and now reads "abc" is committed as 12.
    std::u16string before = edit_.StartText();
    if (edit_.BoxOpen()) {
        if (auto ending = edit_.End(boxText_); ending && ending->row >= 0 && ending->row < RowCount())
            entries_[static_cast<std::size_t>(ending->row)] = ToLatin1(ending->text);
    }
    edit_.editActive = false;
    boxText_.clear();
    const int row = edit_.LastEditedRow();
    // Only the entry column feeds the store through Apply, so an edit that ended elsewhere or on a
    // vanished row has nothing to commit.
    if (row < 0 || row >= RowCount() || edit_.LastEditedColumn() != kEntryColumn)
        return;
    std::string text = entries_[static_cast<std::size_t>(row)];
    // A typing slip without any number keeps the value the cell had rather than becoming 0.
    if (!StartsWithNumber(text))
        text = ToLatin1(before);
    CommitEntry(entries_, model_, set_, row, text);
    ++rowsRevision;
}

void ParameterPageState::Click(int row, int column) {
    CommitPending();
    clickedRow_ = row < 0 ? kNone : row;
    clickedColumn_ = row < 0 ? 0 : column;
}

bool ParameterPageState::DoubleClick(int row, int column) {
    // Permission comes first: a refused double click leaves the pending entry and the remembered
    // cell as they were.
    if (!gate_.Permitted(kChangeLevel, false))
        return false;
    CommitPending();
    clickedRow_ = row < 0 ? kNone : row;
    clickedColumn_ = row < 0 ? 0 : column;
    // Must follow CommitPending, which still needs the old box text and then clears it. Starting
    // with the cell's own text means that closing the box untouched gives the same text back.
    boxText_ = CellText(row, column);
    return edit_.Begin(row, column, kinds_, 0, boxText_) != 0;
}

std::vector<std::string> ParameterPageState::Column(int column) const {
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < rows_.size(); ++k)
        texts.push_back(column == kEntryColumn ? entries_[k] : rows_[k].value);
    return texts;
}

void ParameterPageState::Press(ParameterButton button) {
    // A button is a click beside the box: the entry ends before the question, so that a list the
    // button rebuilds ("Initialisieren", "Laden") never takes a box typed into the list before.
    CommitPending();
    // A refusal stops only the button's action; the entry committed above stays in the entry
    // column.
    if (!gate_.Passes(button, kChangeLevel, choice_.Current(), set_))
        return;
    Act(button);
}

void ParameterPageState::Act(ParameterButton button) {
    const int i = choice_.Current();
    // Copied before the store changes, because FillList replaces rows_ and the journal needs the
    // old values to compare with.
    const std::vector<ParameterRow> before = rows_;
    auto note = [&](const char* event) { return ParameterEvent(event, i, set_, UserLevel(ctx_)); };
    switch (button) {
        case ParameterButton::Initialise: {
            store_.Initialise(i, model_, set_);
            FillList();
            const int changes = NoteParameterChanges(ctx_, i, set_, "initialised", before, rows_);
            Note(ctx_, note("parameters initialised").Set("changes", changes));
            return;
        }
        case ParameterButton::Load: {
            // One file holds both sets of every installation; the list shows the store anyway.
            const bool ok = store_.LoadFile(ParameterFile::Parameters);
            FillList();
            // The file replaces the sets of every installation, but the count covers just the one
            // and the set on show.
            const int changes = NoteParameterChanges(ctx_, i, set_, "loaded", before, rows_);
            Note(ctx_, note("parameters loaded")
                           .Set("file", PathToUtf8(ctx_.paths.ParameterFile()))
                           .Set("changes", changes)
                           .Set("outcome", ok ? "loaded" : "not loaded"));
            return;
        }
        case ParameterButton::Save: {
            // The value column is saved, not the entries: something typed but not applied does not
            // reach the file. Storing it again also renews the network address and the check pair.
            store_.StoreValues(i, model_, set_, Column(kValueColumn));
            const bool ok = store_.SaveFile(ParameterFile::Parameters);
            Note(ctx_, note("parameters saved")
                           .Set("file", PathToUtf8(ctx_.paths.ParameterFile()))
                           .Set("outcome", ok ? "saved" : "not saved"));
            return;
        }
        case ParameterButton::Send:
            // As with Save, the stored values go out rather than the entries. StoreValues has to
            // come before RequestWrite, which copies the set out of the store.
            store_.StoreValues(i, model_, set_, Column(kValueColumn));
            store_.RequestWrite(i, model_, set_);
            watch_.Start(i, set_, ctx_.clock.SteadyMillis());
            status_.clear();
            record_.Requested(ctx_, i, set_, false);
            return;
        case ParameterButton::Fetch:
            // Nothing changes in the list yet; the values appear when the answer reaches
            // SetArrived.
            store_.RequestRead(i, set_);
            watch_.Start(i, set_, ctx_.clock.SteadyMillis());
            status_.clear();
            record_.Requested(ctx_, i, set_, true);
            return;
        case ParameterButton::Apply: {
            CommitPending();
            const std::vector<ParameterRow> shown = rows_;
            // Here the entry column becomes the stored values. FillList then reads them back, so
            // both columns show what the store really kept.
            store_.StoreValues(i, model_, set_, Column(kEntryColumn));
            FillList();
            const int changes = NoteParameterChanges(ctx_, i, set_, "taken over", shown, rows_);
            Note(ctx_, note("parameters taken over").Set("changes", changes));
            return;
        }
    }
}

void ParameterPageState::SetArrived(int installation, ParameterSet set) {
    if (set != set_)
        return;
    const std::vector<ParameterRow> before = rows_;
    const bool ours = watch_.Arrived(installation, set);
    if (ours)
        status_.clear();
    // Any installation's answer for this set refreshes the list; the steps below are only for a
    // transfer this page asked for.
    FillList();
    if (!ours)
        return;
    // The answer to this page's own request: what came from the controller is a change too (the
    // rows compare only while the list still shows that installation).
    const bool compare = record_.Reading() && installation == choice_.Current();
    // The comparison is an argument, so its change records are written before the record that ends
    // the transfer. A finished send passes -1, as it has no changes to count.
    record_.Ended(ctx_, installation, set_, "complete",
                  compare ? NoteParameterChanges(ctx_, installation, set_, "read", before, rows_) : -1);
}

void ParameterPageState::CheckTransfer() {
    if (auto i = watch_.Overdue(ctx_, ctx_.clock.SteadyMillis())) {
        status_ = NoAnswerText(ctx_.texts, *i);
        // The rows are the same, but the raised revision makes the widget pick up the new status
        // text.
        ++rowsRevision;
        record_.Ended(ctx_, *i, set_, "no answer");
    }
}

}  // namespace kalvent
