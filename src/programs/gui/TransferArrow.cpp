/*
 * Draws a block arrow that runs across a fixed-height strip. Begin() sets direction, text and
 * starting edge, each Step() moves x_ and asks for a repaint, and paintEvent() draws at x_. Until
 * the first Begin() nothing is drawn or moved.
 */
#include "programs/gui/TransferArrow.h"

#include <QPainter>
#include <QPolygon>

namespace kalvent {

TransferArrow::TransferArrow(QWidget* parent) : QWidget(parent) {
    EnableAccessibility();
    setFixedHeight(kHeight);
    setMinimumWidth(2 * kWidth);
}

void TransferArrow::Begin(bool upload, const QString& text) {
    upload_ = upload;
    running_ = true;
    x_ = upload ? -kWidth : width();
    // Assistive tools hear of a change only when the text differs, so a second upload in a row is
    // not announced again.
    if (text != text_) {
        const QString before = text_;
        text_ = text;
        AnnounceChange(this, before, text_);
    }
    update();
}

void TransferArrow::Step() {
    if (!running_)
        return;
    x_ += upload_ ? kStep : -kStep;
    // At a width of 480 an upload runs from -60 to 479 in 77 steps; the next gives 486 and
    // restarts it at -60.
    if (x_ > width())
        x_ = -kWidth;
    else if (x_ < -kWidth)
        x_ = width();
    update();
}

void TransferArrow::paintEvent(QPaintEvent*) {
    if (!running_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(x_, 0, kWidth, kHeight), QColor(255, 255, 0));
    // Shaft and head, pointing the way the blocks go.
    const int mid = kHeight / 2;
    QPolygon arrow;
    arrow << QPoint(4, mid - 4) << QPoint(38, mid - 4) << QPoint(38, 3) << QPoint(56, mid)
          << QPoint(38, kHeight - 3) << QPoint(38, mid + 4) << QPoint(4, mid + 4);
    // Mirrors the right-pointing shape within its field: the tip at x 56 moves to 4, the shaft's
    // end at 4 to 56.
    if (!upload_) {
        for (QPoint& p : arrow)
            p.setX(kWidth - p.x());
    }
    arrow.translate(x_, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(upload_ ? QColor(0, 160, 0) : QColor(210, 0, 0));
    painter.drawPolygon(arrow);
}

}  // namespace kalvent
