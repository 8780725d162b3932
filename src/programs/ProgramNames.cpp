/*
 * Holds the program names as fixed entries of 25 characters and converts them for display and for
 * the byte form used in files. Callers pass a program index from 0 to 99, which is not checked
 * here.
 */
#include "programs/ProgramNames.h"

#include <algorithm>

namespace kalvent {

namespace {
constexpr std::u16string_view kUnnamed = u"***                      ";
// A placeholder of another length would break Shown, which replaces a full-length blank name by
// it.
static_assert(kUnnamed.size() == kNameChars);
}  // namespace

void ProgramNames::Reset() {
    for (int p = 0; p < kPrograms; ++p)
        Set(p, kUnnamed);
}

std::u16string ProgramNames::Get(int program) const {
    const auto& n = names_[static_cast<std::size_t>(program)];
    std::size_t len = 0;
    // The length limit comes first, so a name that uses all 25 units ends without a look at the
    // terminator.
    while (len < static_cast<std::size_t>(kNameChars) && n[len] != 0)
        ++len;
    return std::u16string(n.data(), len);
}

void ProgramNames::Set(int program, std::u16string_view name) {
    auto& n = names_[static_cast<std::size_t>(program)];
    // Zeroing first clears leftovers of a longer name and sets the terminator. The comparison
    // operator looks at whole entries, so leftovers would also make equal names differ.
    n.fill(0);
    std::size_t len = std::min(name.size(), static_cast<std::size_t>(kNameChars));
    for (std::size_t k = 0; k < len; ++k)
        n[k] = name[k];
}

std::u16string ProgramNames::Shown(int program) const {
    std::u16string name = Get(program);
    // Only exactly 25 blanks count as unnamed; an empty name is returned empty.
    if (name == std::u16string(kNameChars, u' '))
        return std::u16string(kUnnamed);
    return name;
}

void ProgramNames::ToBytes(int program, std::uint8_t* out25) const {
    const auto& n = names_[static_cast<std::size_t>(program)];
    for (std::size_t k = 0; k < static_cast<std::size_t>(kNameChars); ++k)
        out25[k] = static_cast<std::uint8_t>(n[k] & 0xFF);
}

void ProgramNames::FromBytes(int program, const std::uint8_t* in25) {
    auto& n = names_[static_cast<std::size_t>(program)];
    for (std::size_t k = 0; k < static_cast<std::size_t>(kNameChars); ++k)
        n[k] = in25[k];
    n[kNameChars] = 0;
}

}  // namespace kalvent
