/*
 * Chooses between a language file's tab text and the page's built-in caption.
 */
#include "texts/TabTexts.h"

namespace kalvent {

std::u16string SystemTabCaption(std::u16string_view text, TabText tab, std::u16string_view caption) {
    // Events gives 25 - 24 = 1, hence "Sheet 4 Tab 1".
    const int k = EntryNumber(tab) - EntryNumber(TabText::InstallationSetup);
    const std::u16string placeholder = u"Sheet 4 Tab " + std::u16string(1, static_cast<char16_t>(u'0' + k));
    if (text.empty() || text == placeholder)
        return std::u16string(caption);
    return std::u16string(text);
}

}  // namespace kalvent
