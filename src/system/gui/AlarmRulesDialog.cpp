#include "system/gui/AlarmRulesDialog.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/AlarmQtText.h"

namespace kalvent {

namespace {
// Wide enough for the default file's longest comment line in a fixed font.
constexpr int kEditorWidth = 760;
constexpr int kEditorHeight = 420;
}  // namespace

AlarmRulesDialog::AlarmRulesDialog(const AlarmTexts& texts, const std::string& text, Save save,
                                   QWidget* parent)
    : TakeCancelDialog(parent) {
    setWindowTitle(Tx(texts, AlarmText::RulesTitle));
    editor_ = new QPlainTextEdit(FromAlarmText(text), this);
    // The columns of the rules line up only in a fixed font.
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setMinimumSize(kEditorWidth, kEditorHeight);
    editor_->setAccessibleName(Tx(texts, AlarmText::RulesTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addLayout(ButtonRow(Tx(texts, AlarmText::Take), Tx(texts, AlarmText::Cancel)));
    adjustSize();
    connect(TakeButton(), &QPushButton::clicked, this, [this, save = std::move(save)] {
        if (save(editor_->toPlainText().toStdString()))
            accept();
    });
}

}  // namespace kalvent
