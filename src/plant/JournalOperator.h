#pragma once

#include <atomic>

#include "core/Operator.h"

namespace kalvent {

class Context;

// The operator of a plant that keeps a journal: every error message the person at the machine is
// shown (file errors above all) is journalled before it is shown, then passed on unchanged.
// Questions pass through. Attach the context once its texts are loaded and before any thread
// starts; until then messages are only passed on.
class JournalOperator final : public Operator {
  public:
    explicit JournalOperator(Operator& shown) : shown_(shown) {}

    void Attach(Context& ctx) { ctx_.store(&ctx, std::memory_order_release); }

    void ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) override;
    bool AskYesNo(std::u16string_view caption, std::u16string_view text) override;

  private:
    Operator& shown_;
    std::atomic<Context*> ctx_{nullptr};
};

}  // namespace kalvent
