/*
 * Lays a line edit over a list cell and writes the result into the list's model. BeginEdit asks
 * the rules in state_ whether the cell may be edited, ShowBox builds the box, and EndEdit hands
 * the typed text to the rules, which name the cell and the text to store. List and box are held in
 * QPointers, so either may be destroyed elsewhere during an edit.
 */
#include "gui/ListCellEditor.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "gui/QtText.h"

namespace kalvent {

ListCellEditor::ListCellEditor(QObject* parent) : QObject(parent) {}

ListCellEditor::~ListCellEditor() {
    // The box is a child of the page's widget, not of this object. If that parent went first, box_
    // is already null.
    delete box_;
}

void ListCellEditor::BeginEdit(QAbstractItemView* list, std::span<const int> kinds, QWidget* parent,
                               int mode) {
    const QPoint at = list->viewport()->mapFromGlobal(QCursor::pos());
    BeginEdit(list, list->indexAt(at), kinds, parent, mode);
}

void ListCellEditor::BeginEdit(QAbstractItemView* list, const QModelIndex& cell, std::span<const int> kinds,
                               QWidget* parent, int mode) {
    // A second box would leave the first one orphaned over its cell.
    EndEdit();
    const QString text = cell.isValid() ? cell.data(Qt::DisplayRole).toString() : QString();
    // Row -1 tells the rules that no cell was hit; kind 0 opens no box.
    const int kind = state_.Begin(cell.isValid() ? cell.row() : -1, cell.column(), kinds, mode, ToU16(text));
    if (kind != 0)
        ShowBox(list, cell, parent);
}

void ListCellEditor::ShowBox(QAbstractItemView* list, const QModelIndex& cell, QWidget* parent) {
    if (!state_.BoxOpen() || !cell.isValid())
        return;
    DropBox();
    const int kind = state_.Kind();
    const QString text = ToQString(state_.StartText());
    list_ = list;
    QRect area = list->visualRect(cell);
    // visualRect is in viewport coordinates, the box in its parent's, so the corner goes by way of
    // the screen.
    area.moveTopLeft(parent->mapFromGlobal(list->viewport()->mapToGlobal(area.topLeft())));

    box_ = new QLineEdit(parent);
    box_->setObjectName(QStringLiteral("cellEditBox"));
    box_->setFrame(true);
    box_->setGeometry(area);
    box_->setAccessibleName(list->model()->headerData(cell.column(), Qt::Horizontal).toString());
    if (kind == kCellDigits) {
        box_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box_));
    }
    box_->setText(text);
    box_->show();
    box_->raise();
    box_->setFocus();
    box_->selectAll();
}

void ListCellEditor::DropBox() {
    if (!box_)
        return;
    // Later: the page may end the edit from a signal of the box itself.
    box_->hide();
    box_->deleteLater();
    box_ = nullptr;
}

void ListCellEditor::EndEdit() {
    if (!state_.BoxOpen()) {
        // A page whose rules ended the edit through State() leaves only the box to take away.
        DropBox();
        return;
    }
    const QString typed = box_ ? box_->text() : QString();
    auto ending = state_.End(ToU16(typed));
    DropBox();
    // Nothing to store, or the list was destroyed while the box was open.
    if (!ending || !list_)
        return;
    QAbstractItemModel* model = list_->model();
    model->setData(model->index(ending->row, ending->column), ToQString(ending->text), Qt::EditRole);
    list_->viewport()->update();
}

}  // namespace kalvent
