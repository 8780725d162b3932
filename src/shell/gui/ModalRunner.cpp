/*
 * Sends each dialog to one shared, replaceable hook, or else to Qt's modal loop.
 */
#include "shell/gui/ModalRunner.h"

namespace kalvent {

namespace {
ModalRunner::Hook& TheHook() {
    static ModalRunner::Hook hook;
    return hook;
}
}  // namespace

void ModalRunner::SetTestHook(Hook hook) {
    // An empty hook brings back the real modal loop.
    TheHook() = std::move(hook);
}

int ModalRunner::Exec(QDialog& dialog) {
    if (TheHook())
        return TheHook()(dialog);
    return dialog.exec();
}

}  // namespace kalvent
