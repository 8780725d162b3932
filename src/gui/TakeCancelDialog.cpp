/*
 * Creates both buttons as children of the dialog but wires only the cancelling one; a second call
 * would make another pair and overwrite the stored pointers.
 */
#include "gui/TakeCancelDialog.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kalvent {

QHBoxLayout* TakeCancelDialog::ButtonRow(const QString& take, const QString& cancel) {
    take_ = new QPushButton(take, this);
    cancel_ = new QPushButton(cancel, this);
    take_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(take_);
    row->addWidget(cancel_);
    return row;
}

}  // namespace kalvent
