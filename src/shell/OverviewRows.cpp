/*
 * Turns a controller status record into the eleven label and value texts of the overview list.
 * MakeOverviewRows begins with the fixed labels, fills the values by row index and then writes the
 * label of row 7 itself, because that row shows two numbers and has no fixed label. The step
 * function name comes from one of three text tables chosen by installation kind, and
 * AllStepFunctionNames runs the same lookup over the function codes of every configured kind.
 * Nothing is kept between calls.
 */
#include "shell/OverviewRows.h"

#include <optional>

#include <fmt/printf.h>

#include "core/InstallationTable.h"
#include "core/LinkControl.h"
#include "core/TextCodec.h"
#include "texts/OverviewTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {

namespace {
std::u16string Number(const char* format, double value) {
    return U16(fmt::sprintf(format, value));
}
std::u16string Integer(long value) {
    return U16(fmt::sprintf("%ld", value));
}

// The label of each row; the batch row is labelled by MakeOverviewRows.
constexpr std::array<std::optional<OverviewText>, kOverviewRows> kRowLabels{OverviewText::Program,
                                                                            OverviewText::Step,
                                                                            OverviewText::Function,
                                                                            OverviewText::DeltaT,
                                                                            OverviewText::ChamberSetpoint,
                                                                            OverviewText::CoreSetpoint,
                                                                            OverviewText::HumiditySetpoint,
                                                                            std::nullopt,
                                                                            OverviewText::CatalystTemperature,
                                                                            OverviewText::SmokeTemperature1,
                                                                            OverviewText::SmokeTemperature2};
}  // namespace

std::array<std::u16string, kOverviewRows> OverviewLabels(const TextStore& texts) {
    std::array<std::u16string, kOverviewRows> labels;
    for (int row = 0; row < kOverviewRows; ++row) {
        // The batch row holds no label in the table, so its text stays an empty string here.
        if (const auto label = kRowLabels[static_cast<std::size_t>(row)])
            labels[row] = texts.Get(*label);
    }
    return labels;
}

// Each controller family owns a block of eight kinds, and the offset in the block picks the row of
// its table: kind 18 becomes row 2 of the Toka 2700 table.
std::u16string StepFunctionName(int kind, int function, const TextStore& texts) {
    if (kind >= 0 && kind <= 7)
        return FunctionRowText(texts, kToka4700Functions, kind, function);
    if (kind >= 8 && kind <= 15)
        return FunctionRowText(texts, kToka4700KlimaFunctions, kind - 8, function);
    if (kind >= 16 && kind <= 23)
        return FunctionRowText(texts, kToka2700Functions, kind - 16, function);
    // A kind outside 0 to 23, negative or unconfigured, has no table and gives an empty name.
    return {};
}

std::vector<std::u16string> AllStepFunctionNames(const TextStore& texts) {
    std::vector<std::u16string> names;
    for (int kind = 0; kind < kUnconfiguredKind; ++kind) {
        // Kinds 0 to 15 use 16 codes and kinds 16 to 23 use 10, which makes 16 * 16 + 8 * 10 = 336
        // names. Equal names are not merged.
        const int codes = kind < 16 ? 16 : 10;
        for (int function = 0; function < codes; ++function)
            names.push_back(StepFunctionName(kind, function, texts));
    }
    return names;
}

OverviewRows MakeOverviewRows(const StatusRecord& s, int kind, const TextStore& texts) {
    OverviewRows rows;
    rows.labels = OverviewLabels(texts);
    const char* format2 = LinkControl::kNumberFormats[2];
    const char* format1 = LinkControl::kNumberFormats[1];
    auto& v = rows.values;
    v[0] = Integer(s.programNumber);
    v[1] = Integer(s.stepNumber);
    v[2] = StepFunctionName(kind, s.stepFunction, texts);
    v[3] = Integer(s.deltaT);
    // The record holds set-points in hundredths: 7250 becomes 72.5 before formatting. The
    // floating-point divisor keeps the decimals that an integer division would cut off.
    v[4] = Number(format2, s.chamberSetpoint / 100.0);
    v[5] = Number(format2, s.coreSetpoint / 100.0);
    v[6] = Number(format1, s.humiditySetpoint / 10.0);
    // Has to follow the assignment of the fixed labels, which would otherwise overwrite it with an
    // empty text.
    rows.labels[7] = U16(fmt::sprintf("BNr: %d", s.batchNumber));
    v[7] = U16(fmt::sprintf("PNr: %d", s.productNumber));
    v[8] = Number(format1, s.analogValue[4] / 10.0);
    v[9] = Number(format1, s.analogValue[5] / 10.0);
    v[10] = Number(format1, s.analogValue[6] / 10.0);
    return rows;
}

}  // namespace kalvent
