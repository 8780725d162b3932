/*
 * Shows the running step as a line of text and a bar, both refreshed by Show(), which also opens
 * the window on its first call.
 */
#include "installer/SetupProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "installer/SetupDialog.h"

namespace setup {

SetupProgressWindow::SetupProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setWindowTitle(SetupCaption());
    setMinimumWidth(DialogUnits(font(), 220, 0).width());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SetupBackground());
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
}

void SetupProgressWindow::Show(const StepProgress& step) {
    // The title is inserted last, so a "%1" inside it is not taken for a placeholder.
    label_->setText(QStringLiteral("Step %1 of %2: %3").arg(step.index + 1).arg(step.count).arg(step.what));
    bar_->setRange(0, step.count);
    // The bar counts steps already passed: during step 2 of 4 it stands at 1 of 4.
    bar_->setValue(step.index);
    if (!isVisible())
        show();
}

QString SetupProgressWindow::stepText() const {
    return label_->text();
}

void SetupProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

}  // namespace setup
