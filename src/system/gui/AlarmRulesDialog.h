#pragma once

#include <functional>
#include <string>

#include "alarms/AlarmTexts.h"
#include "gui/TakeCancelDialog.h"

class QPlainTextEdit;

namespace kalvent {

// The rules file in an editor. "Übernehmen" hands the text to save (UTF-8); the dialog closes
// when it was saved and stays open otherwise, so that an edit is never lost to a full disk.
class AlarmRulesDialog : public TakeCancelDialog {
    Q_OBJECT
  public:
    using Save = std::function<bool(const std::string& text)>;

    AlarmRulesDialog(const AlarmTexts& texts, const std::string& text, Save save, QWidget* parent = nullptr);

    QPlainTextEdit* Editor() const { return editor_; }

  private:
    QPlainTextEdit* editor_ = nullptr;
};

}  // namespace kalvent
