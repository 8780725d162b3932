/*
 * The label holds the whole string and cuts it only when drawing, so DrawnText() alone decides
 * what fits. Painting uses it directly and the tool tip asks through Elided(), which keeps the two
 * in agreement at each width.
 */
#include "gui/ShownTextLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace kalvent {

ShownTextLabel::ShownTextLabel(const QString& name, QWidget* parent) : QLabel(parent), name_(name) {
    EnableAccessibility();
}

void ShownTextLabel::SetFullText(const QString& text) {
    // An unchanged text stops here, so AnnounceChange() is not called for it.
    if (text == this->text())
        return;
    const QString before = this->text();
    setText(text);
    AnnounceChange(this, before, text);
}

QString ShownTextLabel::DrawnText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

bool ShownTextLabel::event(QEvent* event) {
    // Decided when the tip is asked for, so it follows every change of text and width.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (Elided()) {
            QToolTip::showText(help->globalPos(), text(), this);
        } else {
            // Takes down a tip still showing from when the text was cut.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void ShownTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), DrawnText(), foregroundRole());
}

}  // namespace kalvent
