#pragma once

#include <string>
#include <string_view>

namespace kalvent::cli {

// Text from a file, made safe for a terminal and for tab-separated output: control characters
// (C0, DEL and C1, which some terminals take as the start of an escape sequence) become '?', so a
// damaged or hostile name can neither drive the terminal nor shift a column. Tabs are kept only
// where they are the output's own column separators. UTF-8 out.
std::string TerminalText(std::u16string_view text, bool keepTabs = false);

}  // namespace kalvent::cli
