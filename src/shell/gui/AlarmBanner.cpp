/*
 * Shows an alarm summary as a coloured button that blinks between the priority colour and a pale
 * face. ShowSummary sets text, colour, visibility and the blink timer; the timer only flips lit_
 * and asks for a repaint, and paintEvent picks face and text colour from lit_.
 */
#include "shell/gui/AlarmBanner.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "gui/AlarmColours.h"
#include "gui/AlarmQtText.h"
#include "gui/Fonts.h"

namespace kalvent {

namespace {
// The dark phase of the blink: a pale face on which the text stays readable.
const QColor kDarkFace(220, 220, 220);
const QColor kBorder(120, 120, 120);
constexpr int kFontHeight = 11;
constexpr int kTextMargin = 4;
}  // namespace

AlarmBanner::AlarmBanner(const AlarmTexts& texts, QWidget* parent) : QPushButton(parent), texts_(texts) {
    setFont(Fonts::Heavy(kFontHeight));
    blink_.setInterval(kBlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] {
        lit_ = !lit_;
        update();
    });
    hide();
}

void AlarmBanner::ShowSummary(const AlarmSummary& summary) {
    // An unchanged summary needs no work as long as the visibility also agrees with it.
    if (summary == summary_ && isHidden() != summary.Shown())
        return;
    summary_ = summary;
    const QString text = FromAlarmText(BannerText(summary, texts_));
    setText(text);
    setToolTip(text);
    colour_ = summary.Shown() ? AlarmColours::Of(summary.highestPriority.value_or(0)) : QColor();
    // A running timer is left alone, since starting it again would begin its 500 ms afresh and
    // stretch the current phase.
    if (summary.Blinking() && !blink_.isActive()) {
        blink_.start();
    } else if (!summary.Blinking()) {
        blink_.stop();
        // The blink may stop in its dark phase; without this the banner would stay pale.
        lit_ = true;
    }
    setVisible(summary.Shown());
    update();
}

QColor AlarmBanner::Face() const {
    return lit_ ? colour_ : kDarkFace;
}

void AlarmBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Face());
    p.setPen(QPen(kBorder, isDown() ? 2 : 1));
    // Qt draws a rectangle's outline one pixel past its width and height, so the last column and
    // row are taken off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(lit_ ? AlarmColours::TextOn(summary_.highestPriority.value_or(0)) : QColor(Qt::black));
    p.setFont(font());
    const QRect inner = rect().adjusted(kTextMargin, 0, -kTextMargin, 0);
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

}  // namespace kalvent
