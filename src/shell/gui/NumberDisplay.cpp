#include "shell/gui/NumberDisplay.h"

#include <QPainter>

#include "gui/Fonts.h"

namespace kalvent {

namespace {
const QColor kBackground(255, 255, 0);
const QColor kGreyBackground(205, 205, 205);
const QColor kGreyText(105, 105, 105);
constexpr int kBarWidth = 4;
}  // namespace

NumberDisplay::NumberDisplay(const QString& label, std::optional<NumberScale> scale, QWidget* parent)
    : QWidget(parent), label_(label), scale_(scale) {
    setFixedSize(kWidth, kHeight);
    // Only this widget paints its area: Qt double-buffers it, so the once-a-second update
    // does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    EnableAccessibility();
}

void NumberDisplay::SetBarColour(const QColor& colour) {
    if (colour == bar_)
        return;
    bar_ = colour;
    update(QRect(0, 0, kBarWidth, kHeight));
}

void NumberDisplay::SetValueText(const QString& text) {
    if (text == value_)
        return;
    const QString before = ShownValue();
    value_ = text;
    update(Greyed() ? rect() : ValueRect());
    AnnounceChange(this, before, ShownValue());
}

void NumberDisplay::SetNote(const QString& note) {
    if (note == note_)
        return;
    const QString before = ShownValue();
    note_ = note;
    update();
    AnnounceChange(this, before, ShownValue());
    AnnounceDescriptionChange(this);
}

void NumberDisplay::SetAlarm(const QColor& frame, const QString& text) {
    if (frame == frame_ && text == alarm_)
        return;
    const bool describedBefore = alarm_ != text;
    frame_ = frame;
    alarm_ = text;
    update();
    if (describedBefore)
        AnnounceDescriptionChange(this);
}

QString NumberDisplay::ShownDescription() const {
    if (alarm_.isEmpty() || note_.isEmpty())
        return alarm_.isEmpty() ? note_ : alarm_;
    return note_ + QStringLiteral("; ") + alarm_;
}

QString NumberDisplay::ShownValue() const {
    return note_.isEmpty() ? value_ : value_ + QStringLiteral(" (") + note_ + QStringLiteral(")");
}

std::optional<double> NumberDisplay::ShownNumber() const {
    if (!scale_)
        return std::nullopt;
    // The value is formatted with a decimal point whatever the locale, as QString reads it.
    bool ok = false;
    const double number = value_.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

void NumberDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFace(p);
    if (!frame_.isValid())
        return;
    // Inside the display's own area, since the displays stand close together, and beside the
    // colour bar, which keeps telling the curve's colour.
    QPen pen(frame_, kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int inset = kFrameWidth / 2;
    p.drawRect(rect().adjusted(kBarWidth + inset, inset, -inset - 1, -inset - 1));
}

void NumberDisplay::PaintFace(QPainter& p) {
    if (Greyed()) {
        // The last value stays readable but no longer looks live; the note takes the lower line.
        p.fillRect(rect(), kGreyBackground);
        p.fillRect(QRect(0, 0, kBarWidth, kHeight), bar_.isValid() ? bar_ : kGreyBackground);
        p.setPen(kGreyText);
        p.setFont(Fonts::Heavy(14));
        p.drawText(QRect(8, 0, 97, 18), Qt::AlignLeft | Qt::AlignVCenter, label_);
        p.drawText(QRect(105, 0, 131, 18), Qt::AlignRight | Qt::AlignVCenter, value_);
        p.setPen(Qt::black);
        p.setFont(Fonts::Normal(11));
        p.drawText(QRect(8, 18, kWidth - 10, kHeight - 18), Qt::AlignLeft | Qt::AlignVCenter, note_);
        return;
    }
    p.fillRect(rect(), kBackground);
    p.fillRect(QRect(0, 0, kBarWidth, kHeight), bar_.isValid() ? bar_ : kBackground);
    p.setPen(Qt::black);
    p.setFont(Fonts::Heavy(17));
    p.drawText(QRect(8, 0, 97, kHeight), Qt::AlignLeft | Qt::AlignVCenter, label_);
    p.setFont(Fonts::Heavy(27));
    p.drawText(ValueRect(), Qt::AlignRight | Qt::AlignTop, value_);
}

}  // namespace kalvent
