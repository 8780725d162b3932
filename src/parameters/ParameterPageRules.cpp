/*
 * Turns stored parameter values into display rows and typed entries back into accepted values.
 * Both directions take scales and limits from ParameterDefinitions, so a shown value and a
 * committed one follow the same tables. CommitEntry changes only the caller's text column; storing
 * or sending is left to the caller.
 */
#include "parameters/ParameterPageRules.h"

#include <algorithm>
#include <stdexcept>

#include "link/StatusFormat.h"
#include "parameters/ParameterText.h"

namespace kalvent {

std::vector<ParameterRow> FillParameterRows(const ParameterStore& store, const ParameterDefinitions& defs,
                                            int i, ModelFamily model, ParameterSet set, int subType) {
    std::vector<ParameterRow> rows;
    int count = ParameterDefinitions::RowCount(model, set);
    for (int k = 0; k < count; ++k) {
        auto d = ParameterDefinitions::Definition(model, set, k, subType);
        rows.push_back(
            {k + 1, defs.Name(d), defs.Span(d), FormatValue(store.Value(i, set, k), d.scaleIndex)});
    }
    return rows;
}

void CommitEntry(std::vector<std::string>& entries, ModelFamily model, ParameterSet set, int row,
                 std::string_view entry) {
    int count = ParameterDefinitions::RowCount(model, set);
    if (row < 0 || row >= count || static_cast<int>(entries.size()) < count) {
        throw std::out_of_range("parameter row");
    }
    auto d = ParameterDefinitions::Definition(model, set, row);
    std::int32_t value = ConvertEntry(entry, d);
    if (set == ParameterSet::Installation && row == 0) {
        value = std::min(value, 7);
        auto defaults = ParameterDefinitions::DefaultInstallation(model, value);
        for (int k = 1; k < count; ++k) {
            // The sub-type is left out because it affects only texts, and just the scale is used
            // here. The defaults are not clamped, so sub-type 5 of the Toka 2700 keeps its 0 in
            // row 3, below the limit of 5.
            auto dk = ParameterDefinitions::Definition(model, set, k);
            entries[static_cast<std::size_t>(k)] =
                FormatValue(defaults[static_cast<std::size_t>(k)], dk.scaleIndex);
        }
    }
    entries[static_cast<std::size_t>(row)] = FormatValue(value, d.scaleIndex);
}

bool ParameterWriteRefused(ParameterSet set, std::uint8_t mode) {
    return ParameterTransferRefused(set, mode);
}

}  // namespace kalvent
