/*
 * Writes journal records for parameter changes, relay changes and transfers. ParameterEvent gives
 * the parameter records their common head, while relay changes build their own. The two comparing
 * functions take a before and an after state, so the caller must copy the old one before changing
 * anything. A transfer is a pair of calls, Requested and then Ended, joined by the pending kind.
 */
#include "parameters/ParameterRecords.h"

#include <algorithm>

#include "core/TextCodec.h"
#include "plant/JournalSetup.h"

namespace kalvent {

const char* ParameterSetName(ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return "inst";
        case ParameterSet::Calibration:
            return "calib";
        case ParameterSet::Relay:
            break;
    }
    return "relay";
}

std::string JournalValue(std::string text) {
    // "  12 " becomes "12". A text of spaces alone is emptied here, and the next erase then starts
    // at 0 (npos + 1 wraps round) and has nothing to remove.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

JournalEvent ParameterEvent(std::string event, int i, ParameterSet set, std::string level) {
    // Installations count from 0 in the code and from 1 in the journal.
    JournalEvent e(std::move(event), i + 1, std::move(level));
    e.Set("set", ParameterSetName(set));
    return e;
}

int NoteParameterChanges(Context& ctx, int i, ParameterSet set, std::string_view action,
                         const std::vector<ParameterRow>& before, const std::vector<ParameterRow>& after) {
    int changes = 0;
    // Rows are paired by position; if one list is longer, its surplus rows are not compared.
    const std::size_t rows = std::min(before.size(), after.size());
    for (std::size_t k = 0; k < rows; ++k) {
        const std::string old = JournalValue(before[k].value);
        const std::string now = JournalValue(after[k].value);
        // Both sides are trimmed first, so a difference in padding alone is no change.
        if (old == now)
            continue;
        JournalEvent e = ParameterEvent("parameter change", i, set, UserLevel(ctx));
        // The name the row had after the change: a new sub-type renames the rows below it.
        e.Set("row", after[k].nr).Set("name", ToUtf8(after[k].name)).Set("old", old).Set("new", now);
        e.Set("by", action);
        Note(ctx, std::move(e));
        ++changes;
    }
    return changes;
}

void ParameterTransferRecord::Requested(Context& ctx, int i, ParameterSet set, bool read) {
    // Only one transfer is remembered: a new request replaces the kind of an earlier one that has
    // not ended.
    pending_ = read ? Kind::Read : Kind::Send;
    Note(ctx, ParameterEvent(read ? "parameters read" : "parameters sent", i, set, UserLevel(ctx))
                  .Set("outcome", "requested"));
}

void ParameterTransferRecord::Ended(Context& ctx, int i, ParameterSet set, const char* outcome, int changes) {
    // Makes a second end harmless: the kind is reset below, so one request gets at most one end
    // record.
    if (pending_ == Kind::None)
        return;
    JournalEvent e = ParameterEvent(pending_ == Kind::Read ? "parameters read" : "parameters sent", i, set,
                                    UserLevel(ctx));
    pending_ = Kind::None;
    // A count of 0 is recorded as such; only a negative count leaves the field out.
    if (changes >= 0)
        e.Set("changes", changes);
    Note(ctx, std::move(e.Set("outcome", outcome)));
}

char RelayCell(const RelayBlock& block, int function, int relay) {
    // Each function has five bytes, one bit per relay, lowest bit first. Function 2 with relay 11
    // is byte 5 * 2 + 1 = 11, bit 3. A byte past the block counts as off.
    const auto at = static_cast<std::size_t>(5 * function + relay / 8);
    return at < block.size() && ((block[at] >> (relay % 8)) & 1) ? 'X' : '-';
}

int NoteRelayChanges(Context& ctx, int i, std::string_view action, const ParameterDefinitions& defs,
                     ModelFamily model, const RelayBlock& before, const RelayBlock& after) {
    const int relays = ParameterDefinitions::RowCount(model, ParameterSet::Relay);
    const int functions = ParameterDefinitions::StepFunctionCount(model);
    int changes = 0;
    // Relays form the outer loop, so the records come grouped by relay row and, within it, by step
    // function.
    for (int k = 0; k < relays; ++k) {
        for (int f = 0; f < functions; ++f) {
            const char old = RelayCell(before, f, k);
            const char now = RelayCell(after, f, k);
            if (old == now)
                continue;
            JournalEvent e("relay toggled", i + 1, UserLevel(ctx));
            e.Set("row", k + 1).Set("name", ToUtf8(defs.RelayPageRowName(model, k))).Set("function", f + 1);
            e.Set("old", std::string(1, old)).Set("new", std::string(1, now)).Set("by", action);
            Note(ctx, std::move(e));
            ++changes;
        }
    }
    return changes;
}

}  // namespace kalvent
