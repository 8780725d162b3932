#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "journal/JournalEvent.h"
#include "parameters/ParameterPageRules.h"
#include "plant/Context.h"

namespace kalvent {

// The journal records of changes to the parameter sets, shared by the parameter pages and the
// command line.

// The set as records name it: "inst", "calib" or "relay".
const char* ParameterSetName(ParameterSet set);

// A value as the journal keeps it: without the column padding of the display.
std::string JournalValue(std::string text);

// A record of the sets of installation i (0-based) with the set named; level as given.
JournalEvent ParameterEvent(std::string event, int i, ParameterSet set, std::string level);

// One "parameter change" record (row, name, old, new, and what made the change) for every row
// whose value differs between the two lists of the same set; returns how many there were.
int NoteParameterChanges(Context& ctx, int i, ParameterSet set, std::string_view action,
                         const std::vector<ParameterRow>& before, const std::vector<ParameterRow>& after);

// The relay cells that differ between two relay blocks, one "relay toggled" record each (relay
// row and name, step function from 1, old and new as X or -); returns how many there were.
int NoteRelayChanges(Context& ctx, int i, std::string_view action, const ParameterDefinitions& defs,
                     ModelFamily model, const RelayBlock& before, const RelayBlock& after);

// The journal records of one parameter transfer a page asks for: "parameters sent" or
// "parameters read" when it is requested, and once more when it ends (complete or no answer).
class ParameterTransferRecord {
  public:
    void Requested(Context& ctx, int i, ParameterSet set, bool read);
    bool Pending() const { return pending_ != Kind::None; }
    bool Reading() const { return pending_ == Kind::Read; }
    // The end of the pending transfer, with the rows or cells it changed when counted (-1: not
    // counted); nothing when none is pending.
    void Ended(Context& ctx, int i, ParameterSet set, const char* outcome, int changes = -1);

  private:
    enum class Kind { None, Send, Read };
    Kind pending_ = Kind::None;
};

// X when relay k is switched on by step function f in the block, else -.
char RelayCell(const RelayBlock& block, int function, int relay);

}  // namespace kalvent
