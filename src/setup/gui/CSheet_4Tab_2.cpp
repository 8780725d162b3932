/*
 * Builds the database information page: two group boxes of the same layout side by side, with a
 * coloured note below. One lambda lays out both groups and is called with the text numbers, the
 * position and the storage offset of each. The server names come from the last-status block, and a
 * change to either field's text is written straight back to it.
 */
#include "setup/gui/CSheet_4Tab_2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/QtText.h"

namespace kalvent {

namespace {

// Each offset tells where in the last-status block a server name lies; reading and writing must
// use the same one.
constexpr int kLocalServerOffset = LastStatus::kDatabaseInstance;
constexpr int kNetworkServerOffset = LastStatus::kDatabaseServer;

// The parent widget owns the button, so callers may drop the returned pointer.
QPushButton* DisabledButton(QWidget* parent, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 140, 56);
    button->setEnabled(false);
    return button;
}

}  // namespace

CSheet_4Tab_2::CSheet_4Tab_2(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    const CText& t = ctx_.texts;
    setAutoFillBackground(true);
    // edit is a reference to the member pointer, so each call sets network_ or local_. The header
    // gives them no initial value, so both calls must have run before the accessors are used.
    auto column = [&](int x, int groupText, int headText, int connectText, int createText, int dropText,
                      int writeText, QLineEdit*& edit, int offset, int createDbText) {
        auto* group = new QGroupBox(Tx(t, Section::TxtSQL, groupText), this);
        group->setGeometry(x, 5, 480, 250);
        auto* head = new QLabel(Tx(t, Section::TxtSQL, headText), group);
        head->setAlignment(Qt::AlignCenter);
        head->setGeometry(10, 20, 460, 20);
        head->setEnabled(false);
        DisabledButton(group, Tx(t, Section::TxtSQL, connectText), 10, 50);
        DisabledButton(group, Tx(t, Section::TxtSQL, createText), 160, 50);
        DisabledButton(group, Tx(t, Section::TxtSQL, dropText), 310, 50);
        // A negative number means the group has no such button; only the local group passes a text
        // for it.
        if (createDbText >= 0)
            DisabledButton(group, Tx(t, Section::TxtSQL, createDbText), 10, 115);
        // The text goes in before the signal is connected below, so filling the field does not
        // write to the block. The length limit stays one below the size of the stored field.
        edit = new QLineEdit(ToQString(ctx_.lastStatus.Text(offset, LastStatus::kDatabaseChars)), group);
        edit->setMaxLength(LastStatus::kDatabaseChars - 1);
        edit->setGeometry(160, 125, 300, 24);
        edit->setEnabled(false);
        auto* seconds = new QLabel(QString(), group);
        seconds->setGeometry(160, 160, 40, 20);
        auto* s = new QLabel(QStringLiteral("s"), group);
        s->setGeometry(200, 160, 20, 20);
        auto* check = new QCheckBox(group);
        check->setGeometry(10, 200, 20, 20);
        check->setEnabled(false);
        auto* write = new QLabel(Tx(t, Section::TxtSQL, writeText), group);
        write->setGeometry(35, 200, 400, 20);
        write->setEnabled(false);
        // A disabled field takes no typing but still emits textChanged when code sets its text.
        // offset is captured by value because the lambda's parameters are gone by the time the
        // signal fires.
        connect(edit, &QLineEdit::textChanged, this, [this, offset](const QString& text) {
            ctx_.lastStatus.SetText(offset, LastStatus::kDatabaseChars, ToU16(text));
        });
    };
    column(5, 4, 1, 0, 2, 3, 24, network_, kNetworkServerOffset, -1);
    column(495, 9, 6, 5, 7, 8, 25, local_, kLocalServerOffset, 10);
    auto* info = new QLabel(Tx(t, Section::TxtSQL, 11), this);
    info->setGeometry(5, 262, 970, 150);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info->setAutoFillBackground(true);
    // palette() gives a copy to work on, so the colour shows only after setPalette, and only
    // because the label fills its own background.
    QPalette palette = info->palette();
    palette.setColor(QPalette::Window, QColor(255, 200, 150));
    info->setPalette(palette);
}

}  // namespace kalvent
