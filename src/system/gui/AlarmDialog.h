#pragma once

#include <QString>
#include <string>

#include "alarms/AlarmRequest.h"
#include "alarms/AlarmTexts.h"
#include "gui/TakeCancelDialog.h"

class QDoubleSpinBox;
class QLineEdit;

namespace kalvent {

// What a person adds to an acknowledgement or a shelving: the note of the corrective action, or
// the shelving's time (in hours, at most the longest shelving) and its reason. The alarm it is
// about stands at the top, so the operator sees what they answer for.
class AlarmDialog : public TakeCancelDialog {
    Q_OBJECT
  public:
    AlarmDialog(const AlarmTexts& texts, AlarmAction action, const QString& alarm, QWidget* parent = nullptr);

    // The hours as the alarms read them ("1.5"); empty for an acknowledgement.
    std::string HoursText() const;
    std::string Text() const;

    // null for an acknowledgement
    QDoubleSpinBox* Hours() const { return hours_; }
    QLineEdit* TextEdit() const { return text_; }

  private:
    QDoubleSpinBox* hours_ = nullptr;
    QLineEdit* text_ = nullptr;
};

}  // namespace kalvent
