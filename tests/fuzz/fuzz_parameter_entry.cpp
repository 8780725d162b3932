// Feeds arbitrary entries to the parameter page conversions: whatever an operator types, the
// committed value lies within the row's limits, shows as its own text, and storing that text
// again gives the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parameters/ParameterText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvent;
    if (size < 2)
        return 0;
    auto model = static_cast<ModelFamily>(1 + data[0] % 3);
    auto set = (data[1] & 1) ? ParameterSet::Calibration : ParameterSet::Installation;
    int row = (data[1] >> 1) % ParameterDefinitions::RowCount(model, set);
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    ParamDefinition d = ParameterDefinitions::Definition(model, set, row, data[0] % 8);
    std::int32_t v = ConvertEntry(text, d);
    if (v < d.min || v > d.max)
        std::abort();
    std::string shown = FormatValue(v, d.scaleIndex);
    if (StoredValue(shown, d) != v || ConvertEntry(std::string_view(shown), d) != v)
        std::abort();
    return 0;
}
