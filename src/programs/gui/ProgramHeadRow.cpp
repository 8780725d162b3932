// The row above the step list: the installation, "delete program", the program's number and name,
// and "print".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/QtText.h"
#include "programs/ProgramFileFormat.h"
#include "programs/gui/ClickableLabel.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/ProgramPageLayout.h"
#include "texts/MainTexts.h"

namespace kalvent {

// Positions are fixed offsets from kListLeft, so widening one control means moving those to its
// right. The program list starts at 507 and is 270 wide, which leaves 68 pixels before the print
// label at 845.
void ProgramPage::BuildHeadRow() {
    constexpr int kListLeft = ProgramPageLayout::kListLeft;
    constexpr int kEditHeight = ProgramPageLayout::kEditHeight;
    const TextStore& t = texts_;
    auto* installationLabel = new QLabel(Tx(t, MainText::Installation), this);
    installationLabel->setGeometry(kListLeft, 8, 55, kEditHeight);
    installations_ = new QComboBox(this);
    installations_->setGeometry(kListLeft + 58, 8, 240, kEditHeight);
    installations_->setAccessibleName(Tx(t, MainText::Installation));

    deleteProgram_ = new ClickableLabel(Tx(t, MainText::SelectedProgram), this);
    deleteProgram_->setGeometry(kListLeft + 315, 8, 150, kEditHeight);
    // Shows the number apart from the name, so the editable list beside it can hold the bare name;
    // Mirror and ShowProgramName fill it.
    programNumber_ = new QLabel(this);
    programNumber_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    programNumber_->setAlignment(Qt::AlignCenter);
    programNumber_->setGeometry(kListLeft + 470, 8, 32, kEditHeight);
    programs_ = new QComboBox(this);
    programs_->setEditable(true);
    // Typed text renames rather than adds: without NoInsert, Return would append it as a new
    // entry. ProgramPage::eventFilter hands the text on when the focus leaves.
    programs_->setInsertPolicy(QComboBox::NoInsert);
    programs_->setMaxVisibleItems(20);
    // The line edit exists only once the box is editable, so this has to follow setEditable.
    programs_->lineEdit()->setMaxLength(kNameChars);
    programs_->setGeometry(kListLeft + 507, 8, 270, kEditHeight);
    programs_->setAccessibleName(Tx(t, MainText::SelectedProgram));
    print_ = new ClickableLabel(Tx(t, MainText::PrintProgram), this);
    print_->setGeometry(kListLeft + 845, 8, 110, kEditHeight);
}

}  // namespace kalvent
