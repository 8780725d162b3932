/*
 * Holds one table of texts per section and answers lookups by section and entry number. The tables
 * are either filled with the defaults or handed over ready-made. The numeric value of a section
 * serves as index into both the tables and the marker names.
 */
#include "texts/TextStore.h"

#include <string>
#include <utility>

#include "core/TextCodec.h"

namespace kalvent {

namespace {
// Marker() indexes this list by section value, so its order must follow the enumeration.
const char* const kSectionNames[kSectionCount] = {
    "TxtTab",     "TxtProgHead_1", "TxtSQL",    "TxtMain",       "TxtSystem",     "TxtTasten",
    "TxtAnlage",  "TxtStatus",     "TxtTK4Par", "TxtTK4ParSpan", "TxtTK4Abg",     "TxtTK4AbgSpan",
    "TxtTK4Outs", "TxtTK4Fkt",     "TxtTK4Frt", "TxtTKKPar",     "TxtTKKParSpan", "TxtTKKAbg",
    "TxtTKKOuts", "TxtTKKFkt",     "TxtTK2Par", "TxtTK2ParSpan", "TxtTK2Abg",     "TxtTK2Outs",
    "TxtTK2Fkt",  "TxtTK2Frt",     "TxtError",  "TxtContext",    "TxtDiag1"};
}  // namespace

TextStore::TextStore() {
    FillDefaultTexts(tables_);
}

TextStore::TextStore(Tables tables, std::string language)
    : tables_(std::move(tables)), language_(std::move(language)) {}

const std::u16string& TextStore::Get(Section section, int entry) const {
    // Static, because the caller gets a reference that has to outlive the call.
    static const std::u16string empty;
    const Table& table = tables_[static_cast<int>(section)];
    if (entry < 0 || entry >= static_cast<int>(table.size()))
        return empty;
    return table[static_cast<std::size_t>(entry)];
}

int TextStore::EntryCount(Section section) const {
    return static_cast<int>(tables_[static_cast<int>(section)].size());
}

std::u16string TextStore::Marker(Section section) {
    std::string marker = kSectionNames[static_cast<int>(section)];
    // Pads with dashes to 21 characters: "TxtSQL" has six and gets fifteen.
    marker.resize(21, '-');
    return FromLatin1(marker);
}

std::u16string TextStore::ProgramStoreName(int installationNumber, bool toka2700) {
    return FromLatin1("PROGRAM" + std::to_string(installationNumber) + (toka2700 ? ".PG1" : ".PRG"));
}

}  // namespace kalvent
