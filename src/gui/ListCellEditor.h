#pragma once

#include <QAbstractItemView>
#include <QLineEdit>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <span>

#include "core/CellEdit.h"

namespace kalvent {

// The in-place editor of list cells (QTreeWidget, QTableWidget or any item view): on a double
// click the page calls BeginEdit, which lays a small edit box exactly over the clicked cell with
// the cell's text selected; the page decides when the edit ends and calls EndEdit, which writes
// the trimmed text back (or the old one, when the box was left empty). One cell at a time. The
// rules live in CellEdit; this class only does the widgets. User-interface thread only.
class ListCellEditor : public QObject {
    Q_OBJECT
  public:
    explicit ListCellEditor(QObject* parent = nullptr);
    ~ListCellEditor() override;

    // Starts an edit on the cell under the mouse pointer.
    void BeginEdit(QAbstractItemView* list, std::span<const int> kinds, QWidget* parent, int mode);
    // Starts an edit on the given cell (what the view's doubleClicked signal names); an invalid
    // index starts nothing. An edit still open is ended first.
    void BeginEdit(QAbstractItemView* list, const QModelIndex& cell, std::span<const int> kinds,
                   QWidget* parent, int mode);
    void EndEdit();
    // Lays the box over the cell for an edit whose rules already began through State() (a page
    // that checks permission and pending entries first); nothing when no edit is open.
    void ShowBox(QAbstractItemView* list, const QModelIndex& cell, QWidget* parent);

    const CellEdit& State() const { return state_; }
    CellEdit& State() { return state_; }
    // The open box, or null.
    QLineEdit* Box() const { return box_; }

  private:
    void DropBox();

    CellEdit state_;
    QPointer<QAbstractItemView> list_;
    QPointer<QLineEdit> box_;
};

}  // namespace kalvent
