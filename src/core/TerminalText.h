#pragma once

#include <string>
#include <string_view>

namespace kalvent {

// Text from outside the program (names and texts from files, file names, texts from controllers
// and databases) made safe for a terminal and for tab-separated output: control characters (C0,
// DEL and C1, which some terminals take as the start of an escape sequence) become '?', so a
// damaged or hostile name can neither drive the terminal, nor overwrite a line with a carriage
// return, nor shift a column. Tabs are kept only where they are the output's own column
// separators. UTF-8 out.
std::string TerminalText(std::u16string_view text, bool keepTabs = false);

// The same for a message whose line breaks are the program's own ("%s\n\n>> %s <<"): line feeds
// stay, every other control character becomes '?'.
std::string TerminalMessage(std::u16string_view text);

}  // namespace kalvent
