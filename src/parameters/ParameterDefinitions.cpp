/*
 * Supplies limits, scale indexes, defaults and display names for the parameter rows of three
 * controller models, from tables fixed at compile time. In the installation tables a position is
 * both the row number and the byte index in the block, so moving an entry changes the meaning of a
 * byte. Definition gathers a row's limits and text location into a ParamDefinition, which Name and
 * Span then look up in the text store. The numeric functions are static and work without an
 * object, while the name functions need the store given to the constructor.
 */
#include "parameters/ParameterDefinitions.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "core/LinkControl.h"
#include "texts/ControllerListTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {

namespace {

// Installation kinds come in runs of eight per model, and the sub-type is the position in the run:
// kind 19 is sub-type 3 of the Toka 2700. ModelOfKind and SubTypeOfKind spell the same eight out
// as literals, so they have to change together with this.
constexpr int kSubTypes = 8;

// Limits, scale index and default of one installation row of the 4700 family. The default of
// row 0 is replaced by the sub-type.
struct Row4700 {
    std::uint8_t min, max, scale, def;
};

constexpr std::uint8_t kPw12 = ParameterDefinitions::kPasswordDigits12;
constexpr std::uint8_t kPw34 = ParameterDefinitions::kPasswordDigits34;

// Must keep as many entries as RowCount reports, 48, because Definition checks the row against
// RowCount and then indexes here without a further check. The last entry, row 47, is the one
// NetworkAddressRow points to.
constexpr std::array<Row4700, 48> kToka4700{{
    {0, 7, 0, 0},     {0, 77, 0, 30},   {0, 77, 0, 0},  {0, 99, 0, kPw34}, {0, 99, 0, kPw12}, {0, 99, 0, 2},
    {0, 250, 0, 180}, {5, 45, 0, 45},   {1, 30, 0, 15}, {0, 10, 0, 1},     {5, 99, 0, 5},     {5, 99, 0, 5},
    {0, 99, 1, 0},    {5, 45, 0, 15},   {0, 99, 0, 3},  {0, 99, 0, 10},    {5, 99, 0, 5},     {5, 99, 0, 5},
    {0, 99, 0, 3},    {0, 99, 0, 80},   {0, 99, 0, 2},  {0, 99, 0, 40},    {0, 10, 0, 3},     {0, 255, 0, 0},
    {0, 20, 0, 10},   {0, 15, 0, 10},   {0, 45, 0, 35}, {5, 99, 0, 5},     {0, 99, 0, 5},     {5, 99, 0, 5},
    {0, 99, 0, 0},    {0, 99, 0, 15},   {0, 255, 0, 0}, {0, 255, 0, 0},    {0, 255, 0, 0},    {0, 99, 0, 10},
    {0, 99, 0, 10},   {0, 10, 0, 6},    {0, 20, 0, 0},  {0, 255, 0, 0},    {0, 255, 0, 0},    {0, 255, 0, 30},
    {0, 255, 0, 30},  {0, 200, 0, 104}, {0, 200, 0, 0}, {0, 50, 0, 0},     {0, 173, 0, 3},    {0, 253, 0, 0},
}};

constexpr std::array<Row4700, 48> kToka4700Klima{{
    {0, 7, 0, 0},    {0, 77, 0, 30},   {0, 77, 0, 1},  {0, 99, 0, kPw34}, {2, 99, 0, kPw12}, {0, 99, 0, 2},
    {0, 250, 0, 50}, {5, 45, 0, 45},   {1, 30, 0, 10}, {0, 10, 0, 1},     {5, 99, 0, 5},     {5, 99, 0, 5},
    {0, 99, 1, 0},   {0, 99, 1, 10},   {0, 99, 1, 10}, {0, 255, 0, 20},   {0, 255, 0, 3},    {0, 255, 0, 20},
    {0, 99, 0, 3},   {0, 10, 0, 3},    {0, 99, 0, 30}, {0, 99, 0, 40},    {0, 99, 0, 30},    {0, 10, 0, 5},
    {0, 20, 0, 10},  {0, 15, 0, 10},   {0, 45, 0, 0},  {5, 99, 0, 7},     {0, 99, 0, 20},    {5, 99, 0, 7},
    {0, 99, 0, 12},  {5, 200, 0, 120}, {0, 99, 0, 30}, {0, 99, 0, 10},    {0, 255, 0, 20},   {0, 10, 0, 0},
    {0, 99, 1, 2},   {0, 255, 0, 0},   {0, 255, 1, 0}, {0, 255, 1, 0},    {0, 255, 1, 0},    {0, 255, 1, 9},
    {0, 255, 1, 9},  {0, 255, 1, 9},   {0, 255, 1, 9}, {0, 200, 0, 104},  {0, 177, 0, 0},    {0, 253, 0, 0},
}};

// Toka 2700: limits and scale are shared by the sub-types, the defaults are not.
struct Row2700 {
    std::uint8_t min, max;
    // Indexed by sub-type. In row 2, for example, sub-type 4 starts with 120 and the other seven
    // with 180.
    std::array<std::uint8_t, kSubTypes> def;
};

// Row 0 already holds 0 to 7 across the sub-types, so DefaultInstallation needs no separate step
// to put the sub-type into byte 0 for this model.
constexpr std::array<Row2700, 20> kToka2700{{
    {0, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
    {0, 99, {2, 2, 2, 2, 2, 2, 2, 2}},
    {0, 210, {180, 180, 180, 180, 120, 180, 180, 180}},
    {5, 45, {45, 45, 45, 45, 45, 0, 45, 45}},  // sub-type 5 keeps 0 below Min on purpose
    {0, 30, {15, 15, 15, 15, 15, 5, 15, 15}},
    {0, 10, {3, 3, 3, 3, 1, 0, 3, 3}},
    {5, 99, {5, 5, 5, 5, 5, 5, 5, 5}},
    {5, 99, {5, 5, 5, 5, 5, 5, 5, 5}},
    {0, 99, {3, 3, 3, 3, 5, 0, 3, 3}},
    {0, 30, {15, 0, 15, 2, 1, 0, 15, 15}},
    {0, 99, {20, 20, 20, 0, 0, 0, 20, 20}},
    {0, 255, {50, 50, 50, 50, 50, 50, 50, 50}},
    {0, 255, {0, 5, 0, 15, 0, 0, 0, 0}},
    {0, 255, {0, 5, 0, 2, 0, 0, 0, 0}},
    {0, 255, {0, 25, 0, 0, 0, 0, 0, 0}},
    {0, 255, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 77, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 77, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 177, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 253, {0, 0, 0, 0, 0, 0, 0, 0}},
}};

// Calibration rows alternate range factor (0..32.000, shown in thousandths) and offset.
constexpr std::int32_t kRangeMax = 32000;
constexpr std::int16_t kRangeDefault = 1000;

constexpr std::uint8_t HexNibble(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    throw std::invalid_argument("hex digit");  // compile-time error in a constant expression
}

// N counts bytes, so the text needs exactly 2 * N digits, 40 for a 20-byte table. The tables below
// are constexpr, so a digit too many or too few stops the build instead of shifting the bytes
// after it.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> Hex(std::string_view text) {
    if (text.size() != 2 * N)
        throw std::invalid_argument("hex length");
    std::array<std::uint8_t, N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        // The first digit of a pair is the high half: "2d" becomes 2 * 16 + 13 = 45.
        out[k] = static_cast<std::uint8_t>(HexNibble(text[2 * k]) << 4 | HexNibble(text[2 * k + 1]));
    }
    return out;
}

using Relay80 = std::array<std::uint8_t, 80>;
using Relay20 = std::array<std::uint8_t, 20>;

// One table per sub-type. The size equals one bit for each pair of relay and step function: 40
// relays times 16 functions are 640 bits, or 80 bytes.
constexpr std::array<Relay80, kSubTypes> kRelay4700{{
    Hex<80>("802900000087e50090158b650890154bda08d21547da08d2158b650880148b6a0880144b5a08b2158bea0c001487e508"
            "001487e90200148bea3080148b294000048b290080044b198000044719000104"),
    Hex<80>("802900000087e50190158b650890154bda09d21547da01d2158b650880148b6a0880144b5a08b2158bea0d001487e509"
            "001487e90300148bea3080148b294000048b290080044b298000044719000104"),
    Hex<80>("802900000087e50190158b650890154bda09de154bda09de158b650880148b6a0880144b5a08be158bea0d001487e509"
            "001487e90300148bea3080148b294000048b290080044b298000044719000104"),
    Hex<80>("802900000084e5019015886508901548da09d21544da09d2158265098014826a088014485a08b21588ea0d001488e50b"
            "001484e90b001488ea3080148829400004882900800448198000044419000104"),
    Hex<80>("800900000044c9008015484908801544c508d61584c508d6154849088014884a088014884508b61584ca0c801444c908"
            "801484c902801488ca308014480a4000048809008004840a800004840a000104"),
    Hex<80>("800100000044c1019c15484108841544c109de1548c509de1548410880148842088014484108be1584c20d801444c109"
            "801484c103801488c23080144802400004880100800484028000048402000104"),
    Hex<80>("802900000057c1019c156b4108941557c109de1567c509de156b410880148b420880146b4108be1587c20d001467c109"
            "001487c10300148bc23080148b014000048701008004a501800004a501000104"),
    Hex<80>("802900000087e50090158b650890154bda09de154bda09de158b650880148b6a0880144b5a08be158bea0d001487e509"
            "001487e90300148bea3080148b294000048b290080044b298000044719000104"),
}};

// Types 0, 2 and 4..7 share one table; 1 and 3 switch two more relays in the last columns.
constexpr Relay80 kKlimaCommon = Hex<80>(
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff9"
    "0000240ffd0000240ffd0000240f3d0000040fef0000040f0f0201000f0fc20000");
constexpr Relay80 kKlimaOdd = Hex<80>(
    "00000000003fdf0800053fdd0800053fd90800052ffd3e00050ffd3e00050fef3e00050ffd0000042ffd0000240ff9"
    "0000240ffd0000240ffd0000240f3d0000240fef0000040f0f020f000f0fc20e00");
constexpr std::array<Relay80, kSubTypes> kRelayKlima{{kKlimaCommon, kKlimaOdd, kKlimaCommon, kKlimaOdd,
                                                      kKlimaCommon, kKlimaCommon, kKlimaCommon,
                                                      kKlimaCommon}};

constexpr std::array<Relay20, kSubTypes> kRelay2700{{
    Hex<20>("00000d8126813d8136812d402d80268142108100"),
    Hex<20>("00000d8d268d2d402d84268142141d8200008100"),
    Hex<20>("00000d8d268d3d8d368d2d402d84268142148100"),
    Hex<20>("0000758076807d817e817d837e83823131230203"),
    Hex<20>("000005002d00790019001d000000000000000000"),
    Hex<20>("0000074003400140000000000000000000000000"),
    Hex<20>("00000d8d268d3d8d368d2d402d840d8242148100"),
    Hex<20>("000021006300e700ef01ff032100210021002100"),
}};

// Throws instead of clamping, since a wrong sub-type would otherwise pick another sub-type's
// defaults or read past a table. Callers run it before casting to size_t, where -1 would become a
// huge index.
int CheckedSubType(int subType) {
    if (subType < 0 || subType >= kSubTypes)
        throw std::out_of_range("sub-type");
    return subType;
}

bool Is2700(ModelFamily model) {
    return model == ModelFamily::Toka2700;
}

}  // namespace

ModelFamily ModelOfKind(int kind) {
    if (kind >= 16 && kind < 24)
        return ModelFamily::Toka2700;
    if (kind >= 8 && kind < 16)
        return ModelFamily::Toka4700Klima;
    // Takes everything outside 8 to 23, including 24 and negative numbers, so a caller that must
    // tell an unconfigured installation apart has to test the kind first, as
    // InstallationChoice::Fill does.
    return ModelFamily::Toka4700;
}

Scale ParameterDefinitions::ScaleOf(int scaleIndex) {
    // The bound comes from the weights alone, and the same index then reads the formats, so both
    // LinkControl tables must have an entry for each scale.
    if (scaleIndex < 0 || scaleIndex >= static_cast<int>(LinkControl::kDecimalWeights.size())) {
        throw std::out_of_range("scale index");
    }
    auto k = static_cast<std::size_t>(scaleIndex);
    return {LinkControl::kDecimalWeights[k], LinkControl::kNumberFormats[k]};
}

// Units differ by set: parameters for installation and calibration, relays for the relay set. The
// sum and its negation at the end of a block are not counted, which makes this count the index of
// the sum.
int ParameterDefinitions::RowCount(ModelFamily model, ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return Is2700(model) ? 20 : 48;
        case ParameterSet::Calibration:
            return Is2700(model) ? 14 : 30;
        case ParameterSet::Relay:
            return Is2700(model) ? 16 : 40;
    }
    return 0;
}

int ParameterDefinitions::StepFunctionCount(ModelFamily model) {
    return Is2700(model) ? 10 : 16;
}

int ParameterDefinitions::InputCount(ModelFamily model) {
    return Is2700(model) ? 4 : 10;
}

// For installation and calibration this is RowCount plus two, leaving room for the sum and its
// negation: 48 + 2 = 50. Calibration counts words, so its 32 elements are 64 bytes.
int ParameterDefinitions::WireLength(ModelFamily model, ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return Is2700(model) ? 22 : 50;
        case ParameterSet::Calibration:
            return Is2700(model) ? 16 : 32;
        case ParameterSet::Relay:
            return Is2700(model) ? 20 : 80;
    }
    return 0;
}

ParamDefinition ParameterDefinitions::Definition(ModelFamily model, ParameterSet set, int row, int subType) {
    // Relay rows have no limits or scale, so asking for one is an error. This test also covers the
    // table indexing below, which has none of its own.
    if (set == ParameterSet::Relay || row < 0 || row >= RowCount(model, set)) {
        throw std::out_of_range("parameter row");
    }
    ParamDefinition d;
    d.row = row;
    d.textEntry = row;
    auto r = static_cast<std::size_t>(row);
    // Calibration rows need no table: even rows are range factors, odd rows the offsets that go
    // with them. Row 4 gets 0 to 32000 with scale index 3, row 5 gets -32000 to 32000 with scale
    // index 0. Both limits fit the signed 16-bit word.
    if (set == ParameterSet::Calibration) {
        d.word = true;
        bool range = row % 2 == 0;
        d.min = range ? 0 : -kRangeMax;
        d.max = kRangeMax;
        d.scaleIndex = range ? 3 : 0;
        d.nameSection = model == ModelFamily::Toka4700        ? Section::TxtTK4Abg
                        : model == ModelFamily::Toka4700Klima ? Section::TxtTKKAbg
                                                              : Section::TxtTK2Abg;
        d.spanSection = Section::TxtTK4AbgSpan;  // one span list serves all three models
        return d;
    }
    switch (model) {
        case ModelFamily::Toka4700:
            d.min = kToka4700[r].min;
            d.max = kToka4700[r].max;
            d.scaleIndex = kToka4700[r].scale;
            d.nameSection = Section::TxtTK4Par;
            d.spanSection = Section::TxtTK4ParSpan;
            break;
        case ModelFamily::Toka4700Klima:
            d.min = kToka4700Klima[r].min;
            d.max = kToka4700Klima[r].max;
            d.scaleIndex = kToka4700Klima[r].scale;
            d.nameSection = Section::TxtTKKPar;
            d.spanSection = Section::TxtTKKParSpan;
            break;
        case ModelFamily::Toka2700:
            d.min = kToka2700[r].min;
            d.max = kToka2700[r].max;
            d.scaleIndex = 0;
            d.nameSection = Section::TxtTK2Par;
            d.spanSection = Section::TxtTK2ParSpan;
            // Here the text depends on the sub-type while the limits do not, so a caller that
            // needs only numbers may leave the sub-type at its default, as CommitEntry does.
            d.textEntry = Toka2700ListEntry(CheckedSubType(subType), row);
            break;
    }
    return d;
}

std::vector<std::uint8_t> ParameterDefinitions::DefaultInstallation(ModelFamily model, int subType) {
    auto t = static_cast<std::size_t>(CheckedSubType(subType));
    // Starts as zeros over the whole wire length; the loops stop at the row count, so the sum and
    // its negation stay 0. The controllerAddress row also comes out as the table's 0.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(WireLength(model, ParameterSet::Installation)), 0);
    if (Is2700(model)) {
        for (std::size_t k = 0; k < kToka2700.size(); ++k)
            out[k] = kToka2700[k].def[t];
    } else {
        const auto& rows = model == ModelFamily::Toka4700 ? kToka4700 : kToka4700Klima;
        for (std::size_t k = 0; k < rows.size(); ++k)
            out[k] = rows[k].def;
        // Has to follow the loop, which writes the table's 0 into this byte whatever the sub-type.
        out[0] = static_cast<std::uint8_t>(t);
    }
    return out;
}

std::vector<std::int16_t> ParameterDefinitions::DefaultCalibration(ModelFamily model) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(WireLength(model, ParameterSet::Calibration)), 0);
    // The loop must end at the row count, not at the vector's size: the sum element has an even
    // index too, 30 or 14, and would be given 1000. Odd elements, the offsets, keep 0.
    int rows = RowCount(model, ParameterSet::Calibration);
    for (int k = 0; k < rows; k += 2)
        out[static_cast<std::size_t>(k)] = kRangeDefault;
    return out;
}

// The result views a constant table that lives as long as the program, so it can be kept without
// copying. Its length depends on the model, 80 or 20 bytes.
std::span<const std::uint8_t> ParameterDefinitions::DefaultRelay(ModelFamily model, int subType) {
    auto t = static_cast<std::size_t>(CheckedSubType(subType));
    switch (model) {
        case ModelFamily::Toka4700:
            return kRelay4700[t];
        case ModelFamily::Toka4700Klima:
            return kRelayKlima[t];
        case ModelFamily::Toka2700:
            return kRelay2700[t];
    }
    return {};
}

// The definition already carries the sub-type's text choice, so for Toka 2700 installation rows it
// must come from a Definition call with the right sub-type.
const std::u16string& ParameterDefinitions::Name(const ParamDefinition& d) const {
    return texts_.Get(d.nameSection, d.textEntry);
}

const std::u16string& ParameterDefinitions::Span(const ParamDefinition& d) const {
    return texts_.Get(d.spanSection, d.textEntry);
}

// The sub-type is looked at, and checked, for the Toka 2700 alone. That model leaves the switch to
// reach the return at the end, which maps the relay through Toka2700ListEntry.
const std::u16string& ParameterDefinitions::RelayName(ModelFamily model, int subType, int relay) const {
    switch (model) {
        case ModelFamily::Toka4700:
            return texts_.Get(Section::TxtTK4Outs, relay);
        case ModelFamily::Toka4700Klima:
            return texts_.Get(Section::TxtTKKOuts, relay);
        case ModelFamily::Toka2700:
            break;
    }
    return texts_.Get(Section::TxtTK2Outs, Toka2700ListEntry(CheckedSubType(subType), relay));
}

// Input names sit in the same section as the relay names, so the input index is added to the
// position of the first input name.
const std::u16string& ParameterDefinitions::InputName(ModelFamily model, int subType, int input) const {
    switch (model) {
        case ModelFamily::Toka4700:
            return texts_.Get(Section::TxtTK4Outs, kToka4700FirstInputName + input);
        case ModelFamily::Toka4700Klima:
            return texts_.Get(Section::TxtTKKOuts, kToka4700FirstInputName + input);
        case ModelFamily::Toka2700:
            break;
    }
    return texts_.Get(Section::TxtTK2Outs,
                      Toka2700ListEntry(CheckedSubType(subType), kToka2700FirstInputName + input));
}

const std::u16string& ParameterDefinitions::RelayPageRowName(ModelFamily model, int relay) const {
    if (model == ModelFamily::Toka4700Klima)
        return texts_.Get(Section::TxtTKKOuts, relay);
    return texts_.Get(Section::TxtTK4Outs, relay);
}

const std::u16string& ParameterDefinitions::StepFunctionName(ModelFamily model, int subType,
                                                             int function) const {
    // Checked for all three models, unlike in RelayName, because each function table is read by
    // sub-type.
    int t = CheckedSubType(subType);
    switch (model) {
        case ModelFamily::Toka4700:
            return FunctionRowText(texts_, kToka4700Functions, t, function);
        case ModelFamily::Toka4700Klima:
            return FunctionRowText(texts_, kToka4700KlimaFunctions, t, function);
        case ModelFamily::Toka2700:
            break;
    }
    return FunctionRowText(texts_, kToka2700Functions, t, function);
}

}  // namespace kalvent
