#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

#include "gui/ShownText.h"

namespace kalvent {

// One of the five large number displays of the main window: label on the left, a colour bar at
// the left edge, the value right-aligned in the value rectangle on a yellow ground. It draws its
// text itself, so it tells assistive tools the label as its name, the value shown as its text and,
// when it shows a number, the number; the note of a lost connection is in its text and its
// description.
//
// While its installation does not answer, the display is greyed: label and last value share the
// top line and a note says since when the connection is lost. While its installation has an
// active alarm, a frame in the alarm's colour surrounds it and its description names the alarm.
class NumberDisplay : public QWidget, public ShownText {
    Q_OBJECT
  public:
    // `scale` is set for a display whose value is a number.
    NumberDisplay(const QString& label, std::optional<NumberScale> scale, QWidget* parent = nullptr);

    // An invalid colour leaves the bar uncoloured.
    void SetBarColour(const QColor& colour);
    // Repaints only when the text changed.
    void SetValueText(const QString& text);
    // The note of a lost connection; empty while the values are live.
    void SetNote(const QString& note);
    // The frame of an active alarm and what it says; an invalid colour takes the frame away.
    void SetAlarm(const QColor& frame, const QString& text);

    QString Label() const { return label_; }
    QString ValueText() const { return value_; }
    QColor BarColour() const { return bar_; }
    QString Note() const { return note_; }
    bool Greyed() const { return !note_.isEmpty(); }
    QColor AlarmFrame() const { return frame_; }
    QString AlarmText() const { return alarm_; }

    QString ShownName() const override { return label_; }
    QString ShownValue() const override;
    QString ShownDescription() const override;
    std::optional<NumberScale> ShownScale() const override { return scale_; }
    std::optional<double> ShownNumber() const override;

    static constexpr int kWidth = 239;
    static constexpr int kHeight = 34;
    static QRect ValueRect() { return QRect(QPoint(105, 2), QPoint(236, 30)); }
    static constexpr int kFrameWidth = 3;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintFace(QPainter& p);

    QString label_;
    std::optional<NumberScale> scale_;
    QString value_;
    QString note_;
    QColor bar_;
    QColor frame_;
    QString alarm_;
};

}  // namespace kalvent
