/*
 * Replaces control characters one for one, then encodes to UTF-8; the two public functions differ
 * only in whether tabs or line feeds may pass.
 */
#include "core/TerminalText.h"

#include "core/TextCodec.h"

namespace kalvent {

namespace {

constexpr char16_t kShownInstead = u'?';

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string Filtered(std::u16string_view text, bool keepTabs, bool keepLineFeeds) {
    std::u16string safe(text);
    // Filtering comes before encoding because in UTF-8 a C1 character such as U+009B is two bytes,
    // C2 9B.
    for (char16_t& c : safe) {
        const bool kept = (keepTabs && c == u'\t') || (keepLineFeeds && c == u'\n');
        if (IsControl(c) && !kept)
            c = kShownInstead;
    }
    return ToUtf8(safe);
}

}  // namespace

std::string TerminalText(std::u16string_view text, bool keepTabs) {
    return Filtered(text, keepTabs, false);
}

std::string TerminalMessage(std::u16string_view text) {
    return Filtered(text, false, true);
}

}  // namespace kalvent
