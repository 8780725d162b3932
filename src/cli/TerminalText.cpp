/*
 * Makes the two kinds of ShownText: Columns filters each field before the tabs go in, while
 * KeepingTabs filters a whole line and lets its tabs stand.
 */
#include "cli/TerminalText.h"

namespace kalvent::cli {

ShownText Columns(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += '\t';
        line += detail::Shown(fields[k]);
    }
    return ShownText(std::move(line));
}

ShownText KeepingTabs(std::u16string_view text) {
    return ShownText(TerminalText(text, true));
}

}  // namespace kalvent::cli
