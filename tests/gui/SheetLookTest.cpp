// Sizes and colours of the sheets, their buttons and the title rows of the lists.
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include "shell/gui/MainWindow.h"
#include "shell/gui/PageSheet.h"
#include "support/GuiHarness.h"
#include "system/gui/InstallationChoiceDialog.h"
#include "system/gui/SystemPage.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Every pixel of the rectangle has the colour: a flat face, no gradient.
bool Flat(const QImage& image, const QRect& area, const QColor& colour, QString* where) {
    // QRect's bottom() and right() are the last row and column inside the area, hence <=.
    // Comparing rgb() leaves transparency out, and an empty area passes with no pixel looked at.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).rgb() != colour.rgb()) {
                *where = QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(image.pixelColor(x, y).name());
                return false;
            }
        }
    }
    return true;
}

// The strip of a header section between its left edge and its title.
QRect TitleFree(QHeaderView* header, int section) {
    const int left = header->sectionViewportPosition(section);
    // At a header height of 20 this covers rows 1 to 17 and three columns, starting one pixel in
    // so that the section's edge lines stay out of the sample.
    return QRect(left + 1, 1, 3, header->height() - 3);
}

const QColor kTitleRow(255, 170, 120);

// The list needs at least three rows, as row 2 gets selected. A failed check returns only from
// this helper, so the calling test goes on to its next list.
void CheckTitleRow(QTableWidget* list, int section) {
    QHeaderView* header = list->horizontalHeader();
    QCOMPARE(header->height(), 20);
    const QImage before = header->grab().toImage();
    QString where;
    QVERIFY2(Flat(before, TitleFree(header, section), kTitleRow, &where), qPrintable(where));
    // Selecting a row leaves the titles as they were (no bold section).
    list->selectRow(2);
    // The current cell goes into the tested column, so that this section is among those a
    // highlight would change; the comparison then takes in the whole header, not just the strip.
    list->setCurrentCell(2, section);
    QCOMPARE(header->grab().toImage(), before);
}

}  // namespace

class SheetLookTest : public QObject {
    Q_OBJECT
  private slots:
    void tabsHaveTheirMinimumWidth_data();
    void tabsHaveTheirMinimumWidth();
    void sheetButtonsAreFlat();
    void titleRowsAreFlatAndStayPlain();
};

void SheetLookTest::tabsHaveTheirMinimumWidth_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("minimum");
    QTest::newRow("Toka 4700") << 1 << 123;
    QTest::newRow("Toka 4700 Klima") << 2 << 123;
    QTest::newRow("Toka 2700") << 3 << 123;
    QTest::newRow("system") << 4 << 247;
}

void SheetLookTest::tabsHaveTheirMinimumWidth() {
    QFETCH(int, sheet);
    QFETCH(int, minimum);
    GuiHarness h;
    h.Configure(0, 0);
    h.Configure(1, 8);
    h.Configure(2, 16);
    MainWindow w(h.Ctx(), h.events);
    w.show();
    w.ShowSheet(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTabBar* tabs = w.Sheet(sheet)->tabBar();
    // Starts above any real tab width. A bar without tabs would keep 100000 and fail the
    // comparison with the minimum, rather than pass unmeasured.
    int narrowest = 100000;
    int total = 0;
    for (int k = 0; k < tabs->count(); ++k) {
        const int width = tabs->tabRect(k).width();
        QVERIFY2(width >= minimum, qPrintable(tabs->tabText(k)));
        narrowest = std::min(narrowest, width);
        total += width;
    }
    // Short captions get exactly the minimum; all tabs stay visible side by side.
    QCOMPARE(narrowest, minimum);
    QVERIFY(total <= w.Sheet(sheet)->width());
    // right() is the last pixel inside the tab: in a bar 500 wide it may be 499 at most.
    QVERIFY(tabs->tabRect(tabs->count() - 1).right() < tabs->width());
}

void SheetLookTest::sheetButtonsAreFlat() {
    GuiHarness h;
    h.Configure(0, 0);
    MainWindow w(h.Ctx(), h.events);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Going from 4 to 1 shows both buttons lit and unlit, so a button that kept its green after
    // the switch would be caught.
    for (int lit : {4, 1}) {
        w.ShowSheet(lit);
        for (int s = 1; s <= 4; ++s) {
            QPushButton* b = w.SheetButton(s);
            const QImage face = b->grab().toImage();
            const QColor colour = s == lit ? QColor(0, 255, 0) : QColor(220, 220, 220);
            // Left and right of the caption, top to bottom inside the border.
            QString where;
            QVERIFY2(Flat(face, QRect(3, 3, 12, b->height() - 6), colour, &where), qPrintable(where));
            // Mirrors the left strip: a button 100 wide is sampled at columns 85 to 96, leaving
            // the outer three pixels to the border.
            QVERIFY2(Flat(face, QRect(b->width() - 15, 3, 12, b->height() - 6), colour, &where),
                     qPrintable(where));
        }
    }
}

void SheetLookTest::titleRowsAreFlatAndStayPlain() {
    GuiHarness h;
    h.Configure(2, 3);
    SystemPage page(h.Ctx(), h.events);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    CheckTitleRow(page.Table(), 3);
    // The call before left row 2 selected, so here the first picture already shows a header with a
    // selection, and only the current column moves, from 3 to 7.
    CheckTitleRow(page.Table(), 7);
    InstallationChoiceDialog select(
        h.Ctx(), [](int) {}, [](int) {});
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    CheckTitleRow(select.TypeList(), 3);
    CheckTitleRow(select.InterfaceList(), 2);
}

QTEST_MAIN(SheetLookTest)
#include "SheetLookTest.moc"
