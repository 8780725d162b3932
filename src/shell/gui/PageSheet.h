#pragma once

#include <QTabWidget>
#include <array>

#include "plant/Context.h"
#include "programs/ProgramDesk.h"

namespace kalvent {

class GuiLinkEvents;
class IoPage;
class ParameterPage;
class ProgramPage;
class RelayPage;

// One of the four property sheets of the main window: sheets 1..3 for the three controller
// models, sheet 4 for the system set-up. The sheets only hold their pages.
class PageSheet : public QTabWidget {
    Q_OBJECT
  public:
    // family 1..3 for the model sheets, 4 for the system sheet.
    PageSheet(int sheet, Context& ctx, GuiLinkEvents& events, ProgramDesk& desk, QWidget* parent = nullptr);
    int SheetNumber() const { return sheet_; }
    // The program editor on the first tab of a model sheet; nullptr on the system sheet.
    ProgramPage* ProgramEditor() const { return programEditor_; }
    // The sheet is left (another sheet is shown or the program ends): the program editor saves a
    // pending change first. False when it was not saved: the sheet stays on the editor.
    bool LeaveProgramEditor();
    // Start-up and every change of the installation table: the parameter pages fill their
    // installation lists again.
    void RefillPages();
    // The relay table page (tab 2); nullptr on the system sheet.
    RelayPage* RelayTable() const { return relayPage_; }
    // The input/output page (tab 5); nullptr on the system sheet.
    IoPage* IoStates() const { return ioPage_; }
    // The installation (tab 3) or calibration (tab 4) parameter page; nullptr on the system sheet.
    ParameterPage* ParameterPageAt(int tab) const {
        return tab == 3 || tab == 4 ? parameterPages_[static_cast<std::size_t>(tab - 3)] : nullptr;
    }
    // The narrowest a tab of the sheet is: a tab of the system sheet is as wide as two of a model
    // sheet.
    static constexpr int MinimumTabWidth(int sheet) { return sheet == 4 ? 247 : 123; }

  private:
    void TabChanged(int index);

    int sheet_;
    int shownTab_ = 0;
    ProgramPage* programEditor_ = nullptr;
    RelayPage* relayPage_ = nullptr;
    IoPage* ioPage_ = nullptr;
    std::array<ParameterPage*, 2> parameterPages_{};
};

}  // namespace kalvent
