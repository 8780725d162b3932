#pragma once

#include <QTabWidget>

#include "plant/Context.h"

namespace kalvent {

class GuiLinkEvents;

// One of the four property sheets of the main window: sheets 1..3 for the three controller
// models, sheet 4 for the system set-up. The sheets only hold their pages.
class CSheet : public QTabWidget {
    Q_OBJECT
  public:
    // family 1..3 for the model sheets, 4 for the system sheet.
    CSheet(int sheet, Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr);
    int SheetNumber() const { return sheet_; }
    // The narrowest a tab of the sheet is: four tabs of the system sheet share the width that
    // eight tabs of a model sheet take.
    static constexpr int MinimumTabWidth(int sheet) { return sheet == 4 ? 247 : 123; }

  private:
    int sheet_;
};

}  // namespace kalvent
