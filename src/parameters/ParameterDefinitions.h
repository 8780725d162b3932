#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/ModelFamily.h"
#include "link/LinkEvents.h"
#include "texts/TextStore.h"

namespace kalvent {

// One scale index: the divisor that turns a stored integer into the shown number, and the
// printf format that shows it (padded to its width with leading blanks).
struct Scale {
    std::int32_t divisor;
    const char* format;
};

// One row of the installation or calibration set of a model.
struct ParamDefinition {
    int row = 0;           // byte (installation) or word (calibration) index in the block
    std::int32_t min = 0;  // the enforced limits; the span text is only shown
    std::int32_t max = 0;
    int scaleIndex = 0;
    bool word = false;  // signed 16-bit (calibration) instead of unsigned 8-bit
    Section nameSection = Section::TxtTK4Par;
    Section spanSection = Section::TxtTK4ParSpan;
    int textEntry = 0;  // entry of the row in both lists
};

// The fixed definition tables of the three controller models: limits, scales and defaults of
// every parameter row, relay defaults, and where the row texts live in the text store. The
// numbers never change; the texts come from the store, so a language file replaces them.
class ParameterDefinitions {
  public:
    explicit ParameterDefinitions(const TextStore& texts) : texts_(texts) {}

    static Scale ScaleOf(int scaleIndex);

    // Rows shown on the installation/calibration pages; relay rows (relays) for the relay set.
    static int RowCount(ModelFamily model, ParameterSet set);
    // Step functions = columns of the relay table.
    static int StepFunctionCount(ModelFamily model);
    static int InputCount(ModelFamily model);
    // Index of the sum element of the installation or calibration block (negated sum follows).
    static int PairIndex(ModelFamily model, ParameterSet set) { return RowCount(model, set); }
    // Installation row that always carries the installation's controllerAddress.
    static int NetworkAddressRow(ModelFamily model) {
        return RowCount(model, ParameterSet::Installation) - 1;
    }
    // Elements of the block on the wire: installation bytes 50/22, calibration words 32/16,
    // relay table bytes 80/20 (without the pair that follows in the image).
    static int WireLength(ModelFamily model, ParameterSet set);

    // Row 0..RowCount-1 of the installation or calibration set. The sub-type matters only for
    // the Toka 2700 installation texts.
    static ParamDefinition Definition(ModelFamily model, ParameterSet set, int row, int subType = 0);

    // Installation defaults: 50 bytes (Toka 2700: 22), pair elements 0.
    static std::vector<std::uint8_t> DefaultInstallation(ModelFamily model, int subType);
    // Calibration defaults: 32 words (Toka 2700: 16), pair elements 0.
    static std::vector<std::int16_t> DefaultCalibration(ModelFamily model);
    // Relay defaults in block order: 80 bytes (Toka 2700: 20, byte pairs of columns 0..9).
    static std::span<const std::uint8_t> DefaultRelay(ModelFamily model, int subType);

    // The factory keypad password of the 4700 family (installation bytes 4 and 3: digits 1+2
    // and 3+4).
    static constexpr std::uint8_t kPasswordDigits12 = 47;
    static constexpr std::uint8_t kPasswordDigits34 = 11;

    const std::u16string& Name(const ParamDefinition& definition) const;
    const std::u16string& Span(const ParamDefinition& definition) const;
    // Relay r (0 = "R01") and input n (0 = "E01") of the model; sub-type for the Toka 2700.
    const std::u16string& RelayName(ModelFamily model, int subType, int relay) const;
    const std::u16string& InputName(ModelFamily model, int subType, int input) const;
    // Row name of the relay page: the Toka 2700 page shows the Toka 4700 relay names for every
    // sub-type.
    const std::u16string& RelayPageRowName(ModelFamily model, int relay) const;
    const std::u16string& StepFunctionName(ModelFamily model, int subType, int function) const;

  private:
    const TextStore& texts_;
};

// Model of an installation kind 0..23 (24, not configured, reads as Toka 4700 sub-type 0).
ModelFamily ModelOfKind(int kind);
inline int SubTypeOfKind(int kind) {
    return kind % 8;
}

}  // namespace kalvent
