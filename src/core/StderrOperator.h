#pragma once

#include <cstdio>
#include <mutex>

#include "core/Operator.h"

namespace kalvent {

// Operator of the headless engine and the command line: one "CAPTION: text" line per message on
// stderr (an empty caption prints the text alone); questions are answered No.
class StderrOperator final : public Operator {
  public:
    explicit StderrOperator(std::FILE* out = stderr) : out_(out) {}
    void ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) override;
    bool AskYesNo(std::u16string_view caption, std::u16string_view text) override;

  private:
    std::FILE* out_;
    std::mutex mutex_;
};

}  // namespace kalvent
