#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterStore.h"

namespace kalvent {

// The editing rules the installation and calibration pages share with the command line,
// without any widget.

struct ParameterRow {
    int nr = 0;  // shown row number, from 1
    std::u16string name;
    std::u16string span;
    std::string value;  // value to text of the stored value ("Wert"; "Eingabe" starts equal)
};

// The shown rows of the set for installation i, converted with the model's tables; names and
// spans of the Toka 2700 installation set are those of the given sub-type.
std::vector<ParameterRow> FillParameterRows(const ParameterStore& store, const ParameterDefinitions& defs,
                                            int i, ModelFamily model, ParameterSet set, int subType);

// Commits an entry into row k of the "Eingabe" column: the entry is converted and clamped, and the
// column shows the resulting value. On the installation page an entry in row 0 ("Anlagen-Typ")
// selects a sub-type (at most 7) and every other row proposes that sub-type's default.
void CommitEntry(std::vector<std::string>& entries, ModelFamily model, ParameterSet set, int row,
                 std::string_view entry);

// "PC -> TOKA" is refused (MainText::ParameterEntryOrAutomatic) while the controller's
// operatingMode is the set's own input mode or automatic operation.
bool ParameterWriteRefused(ParameterSet set, std::uint8_t operatingMode);

}  // namespace kalvent
