/*
 * Shows a note as greyed, centred text; with an empty note the page gets neither label nor layout
 * and stays blank.
 */
#include "shell/gui/PlaceholderPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kalvent {

PlaceholderPage::PlaceholderPage(const QString& note, QWidget* parent) : QWidget(parent), note_(note) {
    if (note.isEmpty())
        return;
    auto* label = new QLabel(note, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

}  // namespace kalvent
