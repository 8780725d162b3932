#pragma once

#include <QColor>
#include <QPushButton>
#include <QTimer>

#include "alarms/AlarmSummary.h"
#include "alarms/AlarmTexts.h"

namespace kalvent {

// The alarm banner of the main window: how many alarms wait for an acknowledgement (or, when
// none waits, how many are active), in the colour of the highest priority listed, blinking while
// any waits. A click is the way to the alarm page. Hidden while there is no alarm to see.
//
// It is a push button that paints its face itself, so that its text may wrap onto a second line
// in the narrow room beside the sheet buttons; the text is the button's own, which assistive
// tools read as they read any button's.
class AlarmBanner : public QPushButton {
    Q_OBJECT
  public:
    static constexpr int kBlinkMs = 500;

    explicit AlarmBanner(const AlarmTexts& texts, QWidget* parent = nullptr);

    void ShowSummary(const AlarmSummary& summary);

    // The colour of the highest priority; invalid while hidden.
    QColor Colour() const { return colour_; }
    bool Blinking() const { return blink_.isActive(); }
    // In the blink's bright phase (always while not blinking).
    bool Lit() const { return lit_; }
    // The face as painted now.
    QColor Face() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const AlarmTexts& texts_;
    AlarmSummary summary_;
    QColor colour_;
    bool lit_ = true;
    QTimer blink_;
};

}  // namespace kalvent
