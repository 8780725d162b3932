#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/StatusRecord.h"
#include "texts/TextStore.h"

namespace kalvent {

inline constexpr int kOverviewRows = 11;

// The texts of the overview list of the main window: labels in column 1, values in column 2.
// Row 7 carries the batch number in column 1 and the product number in column 2.
struct OverviewRows {
    std::array<std::u16string, kOverviewRows> labels;
    std::array<std::u16string, kOverviewRows> values;
};

// The fixed labels (row 7 stays empty until the first refresh).
std::array<std::u16string, kOverviewRows> OverviewLabels(const TextStore& texts);

// Labels and values for the status of an installation of the given kind (24 = not configured).
OverviewRows MakeOverviewRows(const StatusRecord& status, int kind, const TextStore& texts);

// Name of the step function code for an installation kind; empty for an unconfigured kind.
std::u16string StepFunctionName(int kind, int function, const TextStore& texts);

// Every name StepFunctionName gives for the function codes the controllers use (0..15 on the
// Toka 4700 and the Klima, 0..9 on the Toka 2700), for sizing the cell that shows them.
std::vector<std::u16string> AllStepFunctionNames(const TextStore& texts);

}  // namespace kalvent
