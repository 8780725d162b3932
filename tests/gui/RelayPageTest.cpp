// The relay table page of each model: a double click toggles the relay in the store and the cell,
// a second one brings it back; the clicked column and its legend row are highlighted.

#include "parameters/RelayPageState.h"

#include <QTableWidget>
#include <QtTest>

#include "gui/ListColours.h"
#include "parameters/gui/RelayPage.h"
#include "programs/ProgramPageModel.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

constexpr int kInstallation = 7;

void DoubleClickCell(QTableWidget* list, int row, int column) {
    list->scrollToItem(list->item(row, column));
    const QPoint at = list->visualItemRect(list->item(row, column)).center();
    // As the window system delivers it: a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class RelayPageTest : public QObject {
    Q_OBJECT
  private slots:
    void toggleACellTwice_data();
    void toggleACellTwice();
    void clickBesideTheCellsEndsTheHighlight();
};

void RelayPageTest::toggleACellTwice_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("relay");
    QTest::addColumn<int>("function");
    QTest::newRow("4700 R40 function 16") << int(ModelFamily::Toka4700) << 39 << 15;
    QTest::newRow("Klima R01 function 1") << int(ModelFamily::Toka4700Klima) << 0 << 0;
    QTest::newRow("2700 R09 function 2") << int(ModelFamily::Toka2700) << 8 << 1;
}

void RelayPageTest::toggleACellTwice() {
    QFETCH(int, model);
    QFETCH(int, relay);
    QFETCH(int, function);
    const auto family = static_cast<ModelFamily>(model);
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(family).firstType);
    h.Ctx().linkControl.userLevel = 3;
    ParameterStore store(h.Ctx());
    RelayPage page(h.Ctx(), h.events, family);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.Logic().CurrentInstallation(), kInstallation);
    QTableWidget* matrix = page.Matrix();
    QCOMPARE(matrix->rowCount(), page.Logic().Relays());
    QCOMPARE(matrix->columnCount(), RelayPageState::kFirstFunctionColumn + page.Logic().Functions());

    const int column = RelayPageState::kFirstFunctionColumn + function;
    const bool before = store.RelayOn(kInstallation, function, relay);
    const QString shownBefore = before ? QStringLiteral("X") : QStringLiteral("-");
    QCOMPARE(matrix->item(relay, column)->text(), shownBefore);

    DoubleClickCell(matrix, relay, column);
    QCOMPARE(store.RelayOn(kInstallation, function, relay), !before);
    QCOMPARE(matrix->item(relay, column)->text(), before ? QStringLiteral("-") : QStringLiteral("X"));
    // The click before the double click highlighted the column and its legend row.
    QCOMPARE(matrix->item(0, column)->background().color(), ListColours::Marked());
    QCOMPARE(matrix->item(0, 1)->background().color(), ListColours::Body());
    QCOMPARE(page.Legend()->item(function, 2)->background().color(), ListColours::Marked());

    DoubleClickCell(matrix, relay, column);
    QCOMPARE(store.RelayOn(kInstallation, function, relay), before);
    QCOMPARE(matrix->item(relay, column)->text(), shownBefore);

    // A level-2 user toggles nothing.
    h.Ctx().linkControl.userLevel = 2;
    DoubleClickCell(matrix, relay, column);
    QCOMPARE(store.RelayOn(kInstallation, function, relay), before);
    QCOMPARE(matrix->item(relay, column)->text(), shownBefore);
}

// A click on the part of the matrix that holds no cell is a click on no item: the highlight goes.
void RelayPageTest::clickBesideTheCellsEndsTheHighlight() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka2700).firstType);
    RelayPage page(h.Ctx(), h.events, ModelFamily::Toka2700);  // few relays: room below them
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableWidget* matrix = page.Matrix();
    const int column = RelayPageState::kFirstFunctionColumn + 2;
    QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {},
                      matrix->visualItemRect(matrix->item(3, column)).center());
    QVERIFY(page.Logic().HighlightOn());
    QCOMPARE(matrix->item(0, column)->background().color(), ListColours::Marked());

    const int below = matrix->visualItemRect(matrix->item(matrix->rowCount() - 1, 1)).bottom() + 10;
    QVERIFY(below < matrix->viewport()->height());
    QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {}, QPoint(50, below));
    QVERIFY(!page.Logic().HighlightOn());
    QCOMPARE(matrix->item(0, column)->background().color(), ListColours::Body());
    QCOMPARE(page.Legend()->item(2, 2)->background().color(), ListColours::Body());
}

QTEST_MAIN(RelayPageTest)
#include "RelayPageTest.moc"
