/*
 * Stands in for the operator in tests: messages and questions land in one list in the order they
 * came, as UTF-8 text. A question takes the same path as a message and then returns the prepared
 * answer at once, so nothing waits for a person.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/Operator.h"
#include "core/TextCodec.h"

namespace kalvent::test {

// Records every message and question; questions get the prepared answer.
class RecordingOperator final : public Operator {
  public:
    struct Message {
        std::string caption;  // UTF-8
        std::string text;     // UTF-8
        MessageIcon icon;
    };

    void ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) override {
        std::lock_guard lock(mutex_);
        messages_.push_back({ToUtf8(caption), ToUtf8(text), icon});
    }
    bool AskYesNo(std::u16string_view caption, std::u16string_view text) override {
        ShowMessage(caption, text, MessageIcon::Question);
        return answer_;
    }

    void SetAnswer(bool yes) { answer_ = yes; }
    // Hands out a copy made under the lock, so a test can walk it while other threads still add
    // messages.
    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    // Questions get No until SetAnswer changes it; Clear leaves it alone.
    bool answer_ = false;
};

}  // namespace kalvent::test
