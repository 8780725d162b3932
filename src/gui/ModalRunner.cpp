#include "gui/ModalRunner.h"

#include <QApplication>
#include <QWidget>

namespace kalvent {

namespace {
ModalRunner::Hook& TheHook() {
    static ModalRunner::Hook hook;
    return hook;
}
bool gEnding = false;  // user-interface thread only
}  // namespace

void ModalRunner::SetTestHook(Hook hook) {
    TheHook() = std::move(hook);
}

int ModalRunner::Exec(QDialog& dialog) {
    if (TheHook())
        return TheHook()(dialog);
    if (gEnding)
        return QDialog::Rejected;
    return dialog.exec();
}

void ModalRunner::EndModalLoops() {
    gEnding = true;
    // A menu's loop first: it sits on top of whatever opened it.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    // Innermost box first; each one's loop returns once control is back in it.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
            if (dialog->isVisible())
                dialog->hide();  // a box without a cancelling button ignores reject()
        } else {
            modal->close();
        }
        if (modal->isVisible())
            break;  // never spin on a window that refuses to go
    }
}

bool ModalRunner::Ending() {
    return gEnding;
}

void ModalRunner::ResetEnding() {
    gEnding = false;
}

}  // namespace kalvent
