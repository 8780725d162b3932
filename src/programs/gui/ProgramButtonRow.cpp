// The row under the edit row: "apply", "up/download", the program file to initialise or open, and
// "save".
#include <QPushButton>

#include "gui/QtText.h"
#include "programs/gui/ClickableLabel.h"
#include "programs/gui/FileNameBox.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/ProgramPageLayout.h"
#include "texts/MainTexts.h"

namespace kalvent {

namespace {
constexpr int kButtonRowGap = 14;
constexpr int kButtonHeight = 30;
// The labels and the file list beside the buttons are centred on them.
constexpr int kBesideButtons = (kButtonHeight - ProgramPageLayout::kEditHeight) / 2;
}  // namespace

void ProgramPage::BuildButtonRow(int editRowBottom) {
    constexpr int kListLeft = ProgramPageLayout::kListLeft;
    constexpr int kEditHeight = ProgramPageLayout::kEditHeight;
    const TextStore& t = texts_;
    const int bottom = editRowBottom + kButtonRowGap;
    apply_ = new QPushButton(Tx(t, MainText::TakeIntoStep), this);
    apply_->setGeometry(kListLeft, bottom, 270, kButtonHeight);
    upDown_ = new QPushButton(Tx(t, MainText::UpDownLoad), this);
    upDown_->setGeometry(kListLeft + 280, bottom, 120, kButtonHeight);
    initialiseFile_ = new ClickableLabel(Tx(t, MainText::SelectedProgramFile), this);
    initialiseFile_->setGeometry(kListLeft + 420, bottom + kBesideButtons, 170, kEditHeight);
    files_ = new FileNameBox(this);
    files_->setEditable(true);
    files_->setInsertPolicy(QComboBox::NoInsert);
    files_->setGeometry(kListLeft + 595, bottom + kBesideButtons, 220, kEditHeight);
    files_->setAccessibleName(Tx(t, MainText::SelectedProgramFile));
    save_ = new QPushButton(Tx(t, MainText::SaveProgramFile), this);
    save_->setGeometry(kListLeft + 825, bottom, 130, kButtonHeight);
}

}  // namespace kalvent
