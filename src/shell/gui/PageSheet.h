#pragma once

#include <QTabWidget>

#include "plant/Context.h"
#include "programs/ProgramDesk.h"

namespace kalvent {

class GuiLinkEvents;
class ProgramPage;

// One of the four property sheets of the main window: sheets 1..3 for the three controller
// models, sheet 4 for the system set-up. The sheet holds the pages the page table puts on it.
class PageSheet : public QTabWidget {
    Q_OBJECT
  public:
    // sheet 1..3 for the model sheets, 4 for the system sheet.
    PageSheet(int sheet, Context& ctx, GuiLinkEvents& events, ProgramDesk& desk, QWidget* parent = nullptr);
    // The program editor of a model sheet; nullptr on the system sheet.
    ProgramPage* ProgramEditor() const { return programEditor_; }
    // The first page of the sheet that is a Page; nullptr when there is none.
    template <class Page>
    Page* FirstPage() const {
        for (int k = 0; k < count(); ++k) {
            if (auto* page = qobject_cast<Page*>(widget(k)))
                return page;
        }
        return nullptr;
    }
    // The sheet is left (another sheet is shown or the program ends): the program editor saves a
    // pending change first. False when it was not saved: the sheet stays on the editor.
    bool LeaveProgramEditor();
    // The narrowest a tab of the sheet is: a tab of the system sheet is as wide as two of a model
    // sheet.
    static constexpr int MinimumTabWidth(int sheet) { return sheet == 4 ? 247 : 123; }

  signals:
    // Start-up and every change of the installation table: the pages that list installations
    // fill their lists again.
    void InstallationsChanged();

  private:
    void TabChanged(int index);

    int shownTab_ = 0;
    ProgramPage* programEditor_ = nullptr;
};

}  // namespace kalvent
