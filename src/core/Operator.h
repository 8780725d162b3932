#pragma once

#include <string>
#include <string_view>

namespace kalvent {

enum class MessageIcon { None, Error, Warning, Information, Question };

// How the core speaks to the person at the machine. The desktop program shows message boxes,
// the headless engine and the command line print "CAPTION: text" to stderr and answer every
// question with No, tests record what was said.
//
// Implementations must accept calls from any thread and must not block the caller waiting for
// the user-interface thread: worker threads (supervisor, channels, recorder) report through it.
class Operator {
  public:
    virtual ~Operator() = default;
    virtual void ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) = 0;
    // Yes/No question; true means Yes.
    virtual bool AskYesNo(std::u16string_view caption, std::u16string_view text) = 0;
};

}  // namespace kalvent
