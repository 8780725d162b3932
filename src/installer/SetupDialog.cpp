/*
 * Lays out the launcher's opening dialog and records which button ended it. Sizes are computed in
 * dialog units from the dialog's font, so the fixed window grows with the font. Every button goes
 * through Choose(), and the caller reads choice() once the dialog has closed.
 */
#include "installer/SetupDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/SetupRunner.h"

namespace setup {

namespace {

QLabel* WhiteLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    // A long kernel release must not be cut off by the dialog's fixed width.
    label->setWordWrap(true);
    label->setMargin(DialogUnits(parent->font(), 0, 3).height());
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

}  // namespace

QColor SetupBackground() {
    return QColor(255, 200, 150);
}

// The mean letter width is taken over 52 letters, and the added halves (26, 2, 4) round to the
// nearest pixel. With an alphabet 364 pixels wide and a height of 16, the bases are 7 and 16, so
// 180 × 177 units become 315 × 354 pixels.
QSize DialogUnits(const QFont& font, int dx, int dy) {
    const QFontMetrics metrics(font);
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (metrics.horizontalAdvance(alphabet) + 26) / 52;
    const int baseY = metrics.height();
    return {(dx * baseX + 2) / 4, (dy * baseY + 4) / 8};
}

SetupDialog::SetupDialog(const QString& versionText, const QString& languageText, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(SetupCaption());
    setFixedSize(DialogUnits(font(), 180, 177));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SetupBackground());
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    const QSize margin = DialogUnits(font(), 14, 10);
    layout->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    layout->setSpacing(DialogUnits(font(), 0, 7).height());
    layout->addWidget(WhiteLabel(versionText, "label1003", this));
    layout->addWidget(WhiteLabel(languageText, "label1004", this));
    layout->addStretch();

    const struct {
        const char* name;
        const char* text;
        Choice choice;
    } buttons[] = {{"button1001", "Install  Kalvent2", Choice::Install},
                   {"button1002", "Install  Kalvent2-SQL", Choice::InstallWithDatabase},
                   {"button2", "Exit  Installation", Choice::Leave}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        // Push buttons in a QDialog are auto-default, so Enter could otherwise start an
        // installation.
        button->setAutoDefault(false);
        button->setMinimumHeight(DialogUnits(font(), 0, 20).height());
        // Copied for the lambda, since the button table is gone when the constructor returns.
        const Choice choice = b.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] { Choose(choice); });
        layout->addWidget(button);
    }
}

void SetupDialog::Choose(Choice choice) {
    // Set before reject() ends the dialog; Escape bypasses this method and so keeps the initial
    // Leave.
    choice_ = choice;
    reject();
}

}  // namespace setup
