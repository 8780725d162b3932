#include "core/StderrOperator.h"

#include "core/TerminalText.h"
#include "core/TextCodec.h"

namespace kalvent {

void StderrOperator::ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon) {
    // Messages quote file names and texts from files and controllers: only their own line breaks
    // reach the terminal.
    std::string line =
        caption.empty() ? TerminalMessage(text) : TerminalMessage(caption) + ": " + TerminalMessage(text);
    std::lock_guard lock(mutex_);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

bool StderrOperator::AskYesNo(std::u16string_view caption, std::u16string_view text) {
    ShowMessage(caption, text, MessageIcon::Question);
    return false;
}

}  // namespace kalvent
