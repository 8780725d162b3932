/*
 * Turns a label into a focusable control that emits clicked() on a left release or on Space,
 * Return or Enter.
 */
#include "programs/gui/ClickableLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kalvent {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the label, so dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        // Skipping the base handler leaves the key event accepted, so it does not travel on to the
        // parent.
        return;
    }
    QLabel::keyPressEvent(event);
}

}  // namespace kalvent
