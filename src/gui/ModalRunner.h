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

    // The program is being ended from outside (a termination signal): closes every open modal
    // dialog, message box and menu as if cancelled, so that their nested loops return and the
    // orderly end is not held up by a box nobody may be there to click. From then on Exec()
    // rejects at once and message boxes are not shown. User-interface thread only.
    static void EndModalLoops();
    static bool Ending();
    // Tests that ended the loops start the next case afresh.
    static void ResetEnding();
};

}  // namespace kalvent
