#include "programs/gui/FileNameBox.h"

#include <QTimer>

namespace kalvent {

void FileNameBox::showPopup() {
    if (aboutToOpen)
        aboutToOpen();
    listShown_ = true;
    QComboBox::showPopup();
}

void FileNameBox::hidePopup() {
    QComboBox::hidePopup();
    // A choice is reported right after the list closes, in the same event.
    QTimer::singleShot(0, this, [this] { listShown_ = false; });
}

}  // namespace kalvent
