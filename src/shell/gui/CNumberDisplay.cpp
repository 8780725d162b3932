/*
 * Paints a label and a large value on a yellow field with a colour strip at the left edge. The
 * setters store the new state and request a repaint of just the area it touches; paintEvent then
 * draws from that state.
 */
#include "shell/gui/CNumberDisplay.h"

#include <QPainter>

#include "gui/Fonts.h"

namespace kalvent {

namespace {
const QColor kBackground(255, 255, 0);
}

CNumberDisplay::CNumberDisplay(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    setFixedSize(kWidth, kHeight);
    // Only this widget paints its area: Qt double-buffers it, so the once-a-second update
    // does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    EnableAccessibility();
}

void CNumberDisplay::SetBarColour(const QColor& colour) {
    if (colour == bar_)
        return;
    bar_ = colour;
    update(QRect(0, 0, 4, kHeight));
}

void CNumberDisplay::SetValueText(const QString& text) {
    // An equal text causes neither a repaint nor another announcement to assistive tools.
    if (text == value_)
        return;
    value_ = text;
    update(ValueRect());
    AnnounceValueChange(this, value_);
}

void CNumberDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    // An invalid colour means no strip, so its four pixels take the background colour.
    p.fillRect(QRect(0, 0, 4, kHeight), bar_.isValid() ? bar_ : kBackground);
    p.setPen(Qt::black);
    p.setFont(Fonts::Heavy(17));
    p.drawText(QRect(8, 0, 97, kHeight), Qt::AlignLeft | Qt::AlignVCenter, label_);
    p.setFont(Fonts::Heavy(27));
    p.drawText(ValueRect(), Qt::AlignRight | Qt::AlignTop, value_);
}

}  // namespace kalvent
