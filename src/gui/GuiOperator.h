#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/Operator.h"

class QMessageBox;

namespace kalvent {

// Message boxes of the desktop program: the caption and icon the core asks for, one OK button,
// or Yes/No for a question. Calls from worker threads never wait: a message is queued to the
// user-interface thread, and a question asked off that thread is answered No. While the program
// is being ended from outside (ModalRunner::Ending) no box is shown: the text goes to stderr and
// a question is answered No.
class GuiOperator final : public Operator {
  public:
    struct Request {
        QString caption;
        QString text;
        MessageIcon icon = MessageIcon::None;
        bool question = false;
    };
    // Tests answer every box here instead of a modal loop; the return value is the answer to a
    // question (ignored for a message). An empty hook restores the real message boxes.
    using Hook = std::function<bool(const Request&)>;
    static void SetTestHook(Hook hook);

    void ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) override;
    bool AskYesNo(std::u16string_view caption, std::u16string_view text) override;

    // Runs a request on the calling (user-interface) thread.
    static bool Run(const Request& request);
    // The message box Run shows for a request.
    static std::unique_ptr<QMessageBox> MakeBox(const Request& request);
};

}  // namespace kalvent
