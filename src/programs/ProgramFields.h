#pragma once

#include <string>
#include <string_view>

namespace kalvent {

enum class FieldVerdict { Ok, NotDigits, OutOfRange };

// A number field of the editor's edit row: empty is accepted, anything but digits is not, and the
// value must lie in 0..max.
FieldVerdict CheckNumberField(std::u16string_view text, int max);

// Hours and minutes of the step time as the row shows them: "00" for nothing, a leading "0" for
// one digit.
std::u16string TwoDigits(std::u16string_view text);

// The characters a program file name may not hold, in the order the refusal lists them.
inline constexpr std::u16string_view kInvalidFileNameChars = u"\\/:?*<>|\"";
// Position of the first invalid character, or npos.
std::size_t FirstInvalidFileNameChar(std::u16string_view name);
// The refusal's list: the nine characters separated by three blanks.
std::u16string InvalidFileNameCharList();

}  // namespace kalvent
