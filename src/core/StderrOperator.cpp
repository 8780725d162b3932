#include "core/StderrOperator.h"

#include "core/TextCodec.h"

namespace kalvent {

void StderrOperator::ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon) {
    std::string line = caption.empty() ? ToUtf8(text) : ToUtf8(caption) + ": " + ToUtf8(text);
    std::lock_guard lock(mutex_);
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

bool StderrOperator::AskYesNo(std::u16string_view caption, std::u16string_view text) {
    ShowMessage(caption, text, MessageIcon::Question);
    return false;
}

}  // namespace kalvent
