// The program page's wiring: each control's event becomes the page event it stands for, and the
// page's state is mirrored into the widgets after it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "gui/QtText.h"
#include "programs/ProgramPageState.h"
#include "programs/gui/ClickableLabel.h"
#include "programs/gui/FileNameBox.h"
#include "programs/gui/ProgramPage.h"

namespace kalvent {

// Needs every control built first, since it dereferences their pointers. It must run only once: a
// second connection would make each event reach the page twice.
void ProgramPage::ConnectControls() {
    // Mouse events of an item view arrive at its viewport, while key and focus events arrive at
    // the view itself, so the filter sits on both.
    steps_->viewport()->installEventFilter(this);
    steps_->installEventFilter(this);
    for (int k = 0; k < kEditFields; ++k) {
        // textEdited fires only for typing, not for setText(), so fields written by the page do
        // not come back here as edits. The index k is captured by value because the handler
        // outlives the loop.
        connect(fields_[static_cast<std::size_t>(k)], &QLineEdit::textEdited, this,
                [this, k](const QString& text) {
                    page_->SetField(k, ToU16(text));
                    Mirror();
                });
    }
    for (int k = 0; k < kOptionLists; ++k) {
        // activated reports the operator's choice, even of the entry already current, and stays
        // silent when code sets the index.
        connect(options_[static_cast<std::size_t>(k)], &QComboBox::activated, this, [this, k](int index) {
            if (k == 0)
                page_->SelectFunction(index);
            else
                page_->SelectOption(k, index);
            Mirror();
        });
    }
    // Unlike activated, this also fires when code changes the index, and gives -1 when the list
    // becomes empty.
    connect(installations_, &QComboBox::currentIndexChanged, this, [this](int index) {
        page_->SelectInstallation(index);
        Mirror();
    });
    connect(programs_, &QComboBox::activated, this, [this](int index) {
        page_->SelectProgram(index);
        Mirror();
        // The list puts its entry text into the edit field afterwards; the bare name follows it.
        QTimer::singleShot(0, this, &ProgramPage::ShowProgramName);
    });
    // The page is told only that typing took place; the text is not handed over, and no mirroring
    // follows.
    connect(programs_->lineEdit(), &QLineEdit::textEdited, this, [this] { page_->ProgramNameTyped(); });
    programs_->installEventFilter(this);
    programs_->lineEdit()->installEventFilter(this);
    connect(steps_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row, false); });
    connect(apply_, &QPushButton::clicked, this, [this] {
        page_->Apply();
        Mirror();
    });
    connect(deleteProgram_, &ClickableLabel::clicked, this, [this] {
        page_->DeleteProgram();
        Mirror();
    });
    connect(initialiseFile_, &ClickableLabel::clicked, this, [this] {
        page_->InitialiseFile();
        Mirror();
    });
    connect(files_->lineEdit(), &QLineEdit::textEdited, this, &ProgramPage::FileNameEdited);
    files_->aboutToOpen = [this] {
        page_->OpenFileList();
        Mirror();
    };
    connect(files_, &QComboBox::activated, this, [this](int index) {
        // An editable combo box can also emit activated on Return in its edit field; only a real
        // choice from the list may open a file.
        if (!files_->ChosenFromList())
            return;
        page_->OpenFile(ToU16(files_->itemText(index)));
        Mirror();
        QTimer::singleShot(0, this, &ProgramPage::ShowProgramName);
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        page_->Save();
        Mirror();
    });
    connect(upDown_, &QPushButton::clicked, this, [this] {
        if (page_->UpDownAllowed())
            emit UpDownRequested(page_->Model().transferOrigin, page_->PageInstallationIndex());
    });
    connect(print_, &ClickableLabel::clicked, this, &ProgramPage::Print);
}

}  // namespace kalvent
