#include "plant/JournalOperator.h"

#include "core/TextCodec.h"
#include "plant/JournalSetup.h"

namespace kalvent {

void JournalOperator::ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) {
    // Recorded first: a message box holds the caller until it is answered.
    if (Context* ctx = ctx_.load(std::memory_order_acquire); ctx && icon == MessageIcon::Error) {
        Note(*ctx, JournalEvent("error shown", 0, UserLevel(*ctx))
                       .Set("caption", ToUtf8(caption))
                       .Set("text", ToUtf8(text)));
    }
    shown_.ShowMessage(caption, text, icon);
}

bool JournalOperator::AskYesNo(std::u16string_view caption, std::u16string_view text) {
    return shown_.AskYesNo(caption, text);
}

}  // namespace kalvent
