#pragma once

#include <QDialog>
#include <functional>

namespace kalvent {

// Every modal dialog of the desktop program opens here, so GUI tests can drive the dialog
// themselves (click, type, accept) instead of entering a real modal loop.
class ModalRunner {
  public:
    using Hook = std::function<int(QDialog&)>;
    static void SetTestHook(Hook hook);
    static int Exec(QDialog& dialog);
};

}  // namespace kalvent
