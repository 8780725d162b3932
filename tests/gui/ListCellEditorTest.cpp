// The in-place cell editor on real list widgets: a double click opens the box over the cell on an
// editable column only, a digits column takes no letters, an emptied box keeps the cell's text.
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <array>

#include "gui/ListCellEditor.h"

using namespace kalvent;

namespace {

// Drives a ListCellEditor with mouse and key events on a table, and on a tree through the mouse
// pointer. TablePage turns the table's doubleClicked signal into BeginEdit; the tests then type
// into Box(), call EndEdit and read the result back from the cell. The kinds are indexed by
// column: 0 is fixed, 1 takes text, 2 takes digits. The tests wait for the exposed window before
// they click, because cell rectangles and visibility count only once the page is laid out and
// shown.
constexpr std::array<int, 3> kKinds{kCellFixed, kCellText, kCellDigits};

// A page with a three-column table whose double clicks start edits, as the parameter pages do.
struct TablePage {
    // Members are destroyed in reverse order, so the editor goes before the page, which owns the
    // table and the box.
    QWidget page;
    QTableWidget* table = new QTableWidget(4, 3, &page);
    ListCellEditor edit;

    TablePage() {
        table->setGeometry(10, 20, 400, 200);
        table->setHorizontalHeaderLabels({"Nr", "Bezeichnung", "Wert"});
        // Without this, Qt's own cell editor would open on the same double click and put a second
        // line edit into the table.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int r = 0; r < 4; ++r) {
            table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            // The number in this text counts from 0, the one in column 0 from 1: row 2 holds "3",
            // "Kochen 2" and "20".
            table->setItem(r, 1, new QTableWidgetItem(QStringLiteral("Kochen %1").arg(r)));
            table->setItem(r, 2, new QTableWidgetItem(QString::number(10 * r)));
        }
        // The lambda holds this, so a TablePage must stay at its address. The last argument, 0, is
        // the edit mode; the tree test uses 1.
        QObject::connect(table, &QAbstractItemView::doubleClicked, &page,
                         [this](const QModelIndex& cell) { edit.BeginEdit(table, cell, kKinds, &page, 0); });
        page.resize(420, 240);
        page.show();
    }
    void DoubleClick(int row, int column) {
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // table, whose origin includes the headers.
        const QRect cell = table->visualRect(table->model()->index(row, column));
        // As the window system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString Cell(int row, int column) { return table->item(row, column)->text(); }
};

}  // namespace

class ListCellEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void doubleClickOpensTheBoxOverTheCell();
    void fixedColumnOpensNothing();
    void digitsColumnTakesNoLetters();
    void clearedBoxKeepsTheText();
    void worksOnATreeAtTheMousePointer();
};

void ListCellEditorTest::doubleClickOpensTheBoxOverTheCell() {
    TablePage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.DoubleClick(2, 1);
    QLineEdit* box = p.edit.Box();
    QVERIFY(box != nullptr);
    QVERIFY(box->isVisible());
    QCOMPARE(box->parentWidget(), &p.page);
    QCOMPARE(box->text(), QStringLiteral("Kochen 2"));
    // The whole text is selected on opening, so the keys typed below replace it without clearing
    // the box first.
    QCOMPARE(box->selectedText(), QStringLiteral("Kochen 2"));
    QCOMPARE(box->accessibleName(), QStringLiteral("Bezeichnung"));
    // Exactly over the cell, in the page's coordinates.
    const QRect cell = p.table->visualRect(p.table->model()->index(2, 1));
    QCOMPARE(box->geometry().topLeft(), p.table->viewport()->mapTo(&p.page, cell.topLeft()));
    QCOMPARE(box->size(), cell.size());
    QVERIFY(p.edit.State().editActive);

    // Blanks around the text are dropped when it is stored; the one between the words stays.
    QTest::keyClicks(box, "  Garen Kern  ");
    p.edit.EndEdit();
    QCOMPARE(p.Cell(2, 1), QStringLiteral("Garen Kern"));
    QVERIFY(p.edit.Box() == nullptr);
    // The state still tells which cell was edited after the box is gone.
    QCOMPARE(p.edit.State().LastEditedRow(), 2);
    QCOMPARE(p.edit.State().LastEditedColumn(), 1);
}

void ListCellEditorTest::fixedColumnOpensNothing() {
    TablePage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.DoubleClick(1, 0);
    QVERIFY(p.edit.Box() == nullptr);
    // Searches below the whole page, so a line edit opened by the table itself would be found too.
    QVERIFY(p.page.findChild<QLineEdit*>() == nullptr);
    QVERIFY(!p.edit.State().editActive);
    // Ending without an open edit must leave the cells alone.
    p.edit.EndEdit();
    QCOMPARE(p.Cell(1, 0), QStringLiteral("2"));
}

void ListCellEditorTest::digitsColumnTakesNoLetters() {
    TablePage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.DoubleClick(3, 2);
    QLineEdit* box = p.edit.Box();
    QVERIFY(box != nullptr);
    // The box opens with "30" selected, so the first digit replaces it; a, b and the minus sign
    // are refused, leaving 123.
    QTest::keyClicks(box, "1a2b-3");
    QCOMPARE(box->text(), QStringLiteral("123"));
    p.edit.EndEdit();
    QCOMPARE(p.Cell(3, 2), QStringLiteral("123"));
}

void ListCellEditorTest::clearedBoxKeepsTheText() {
    TablePage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.DoubleClick(1, 1);
    // The QPointer turns null when the box is deleted, so it can be asked after the second double
    // click.
    QPointer<QLineEdit> first = p.edit.Box();
    QVERIFY(first != nullptr);
    first->clear();
    // Blanks alone count as empty, too: trimmed, nothing is left to store.
    QTest::keyClicks(first, "   ");
    // A double click elsewhere ends the open edit before the next one starts.
    p.DoubleClick(3, 1);
    QCOMPARE(p.Cell(1, 1), QStringLiteral("Kochen 1"));
    // The old box may be deleted only by the event loop, hence the polling; the count below then
    // finds just the new one.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(p.page.findChildren<QLineEdit*>().size(), 1);
    QCOMPARE(p.edit.Box()->text(), QStringLiteral("Kochen 3"));
}

void ListCellEditorTest::worksOnATreeAtTheMousePointer() {
    QWidget page;
    auto* tree = new QTreeWidget(&page);
    tree->setGeometry(5, 5, 300, 150);
    tree->setColumnCount(2);
    tree->setHeaderLabels({"Nr", "Wert"});
    for (int r = 0; r < 3; ++r)
        new QTreeWidgetItem(tree, {QString::number(r + 1), QString::number(100 + r)});
    page.resize(320, 170);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ListCellEditor edit;
    const QRect cell = tree->visualRect(tree->model()->index(1, 1));
    QCursor::setPos(tree->viewport()->mapToGlobal(cell.center()));
    // Some platforms do not let a program move the pointer; the test stops here then instead of
    // editing a wrong cell.
    QCOMPARE(tree->viewport()->mapFromGlobal(QCursor::pos()), cell.center());
    // This overload gets no index and takes the cell under the mouse pointer, which must be in
    // place before the call.
    edit.BeginEdit(tree, kKinds, &page, 1);
    QVERIFY(edit.Box() != nullptr);
    QCOMPARE(edit.Box()->text(), QStringLiteral("101"));
    QVERIFY(edit.State().editActiveMode1);
    edit.Box()->setText(QStringLiteral(" 7 "));
    edit.EndEdit();
    QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("7"));
}

QTEST_MAIN(ListCellEditorTest)
#include "ListCellEditorTest.moc"
