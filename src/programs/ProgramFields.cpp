/*
 * Checks and formats the text of the editor's input fields without touching page state: number
 * fields are judged digit by digit, and file names are searched for characters they may not hold.
 */
#include "programs/ProgramFields.h"

namespace kalvent {

FieldVerdict CheckNumberField(std::u16string_view text, int max) {
    long long value = 0;
    // The loop runs on after the value passes max so that a later non-digit still decides: with
    // max 99, "2500" stops growing at 250 and is OutOfRange, while "250x" is NotDigits.
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return FieldVerdict::NotDigits;
        // Saturates instead of overflowing: any long number is out of range anyway.
        if (value <= max)
            value = value * 10 + (c - u'0');
    }
    return value > max ? FieldVerdict::OutOfRange : FieldVerdict::Ok;
}

std::u16string TwoDigits(std::u16string_view text) {
    if (text.empty())
        return u"00";
    if (text.size() == 1)
        return u"0" + std::u16string(text);
    return std::u16string(text);
}

std::size_t FirstInvalidFileNameChar(std::u16string_view name) {
    return name.find_first_of(kInvalidFileNameChars);
}

std::u16string InvalidFileNameCharList() {
    std::u16string list;
    for (char16_t c : kInvalidFileNameChars) {
        if (!list.empty())
            list += u"   ";
        list += c;
    }
    return list;
}

}  // namespace kalvent
