#include "system/gui/HeaderTextDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "gui/QtText.h"
#include "system/SystemPageState.h"

namespace kalvent {

HeaderTextDialog::HeaderTextDialog(Context& ctx, QWidget* parent) : TakeCancelDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Protokoll-Druck: Text in Kopfzeile"));
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(kMaxChars);
    // Wide enough for a whole text of capitals without scrolling: the text, the edit's inner
    // margin of two pixels either side and the cursor, in the style's frame.
    QStyleOptionFrame frame;
    frame.initFrom(edit_);
    frame.lineWidth = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit_);
    const int textWidth = edit_->fontMetrics().horizontalAdvance(QString(kMaxChars, QLatin1Char('N')));
    edit_->setMinimumWidth(edit_->style()
                               ->sizeFromContents(QStyle::CT_LineEdit, &frame,
                                                  QSize(textWidth + 2 * 2 + 1, edit_->fontMetrics().height()),
                                                  edit_)
                               .width());
    edit_->setText(ToQString(ctx_.lastStatus.HeaderText()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(ButtonRow(QStringLiteral("Übernehmen"), QStringLiteral("Abbruch")));
    adjustSize();
    connect(TakeButton(), &QPushButton::clicked, this, [this] {
        SetProtocolHeaderText(ctx_, ToU16(edit_->text().left(kMaxChars)));
        accept();
    });
}

}  // namespace kalvent
