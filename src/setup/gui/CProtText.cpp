/*
 * Lets the user edit the header text of the protocol print in a small dialog. The field starts
 * with the text from the last-status block, and only "Übernehmen" writes it back; "Abbruch" leaves
 * the block as it was.
 */
#include "setup/gui/CProtText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/gui/QtText.h"

namespace kalvent {

CProtText::CProtText(Context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Protokoll-Druck: Text in Kopfzeile"));
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(kMaxChars);
    edit_->setText(ToQString(ctx_.lastStatus.HeaderText()));
    take_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    cancel_ = new QPushButton(QStringLiteral("Abbruch"), this);
    take_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    resize(530, 100);
    connect(take_, &QPushButton::clicked, this, [this] {
        // The text is stored before accept() closes the dialog, so whoever sees it accepted finds
        // the new text in place. The length limit is applied again at this point.
        ctx_.lastStatus.SetHeaderText(ToU16(edit_->text().left(kMaxChars)));
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace kalvent
