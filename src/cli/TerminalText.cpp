#include "cli/TerminalText.h"

#include "core/TextCodec.h"

namespace kalvent::cli {

std::string TerminalText(std::u16string_view text, bool keepTabs) {
    std::u16string safe(text);
    for (char16_t& c : safe) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (control && !(keepTabs && c == u'\t'))
            c = u'?';
    }
    return ToUtf8(safe);
}

}  // namespace kalvent::cli
