// The page table: each sheet shows the pages of its rows, in their order, under the rows' tab
// texts, each page serving the row's model.
#include <QSet>
#include <QtTest>
#include <optional>

#include "parameters/IoPageState.h"
#include "parameters/ParameterPageState.h"
#include "parameters/RelayPageState.h"
#include "parameters/gui/IoPage.h"
#include "parameters/gui/ParameterPage.h"
#include "parameters/gui/RelayPage.h"
#include "programs/ProgramPageModel.h"
#include "programs/ProgramPageState.h"
#include "programs/gui/ProgramPage.h"
#include "protocols/gui/ProtocolPage.h"
#include "shell/gui/PageSheet.h"
#include "shell/gui/PageTable.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// The model a page serves, as the page has it; none for a page that serves no model.
std::optional<ModelFamily> FamilyOf(QWidget* page) {
    // The page classes share no common way to ask for the family, so each is tried by its type. A
    // model page of a class not listed here would give no family and fail the comparison with its
    // row.
    if (auto* programs = qobject_cast<ProgramPage*>(page))
        return programs->Logic().Model().family;
    if (auto* protocols = qobject_cast<ProtocolPage*>(page))
        return protocols->Family();
    if (auto* relays = qobject_cast<RelayPage*>(page))
        return relays->Logic().Family();
    if (auto* parameters = qobject_cast<ParameterPage*>(page))
        return parameters->Logic().Family();
    if (auto* io = qobject_cast<IoPage*>(page))
        return io->Logic().Family();
    return std::nullopt;
}

}  // namespace

class PageTableTest : public QObject {
    Q_OBJECT
  private slots:
    void everyRowIsOnASheetUnderATabOfItsOwn();
    void sheetShowsTheRowsPages_data();
    void sheetShowsTheRowsPages();
};

void PageTableTest::everyRowIsOnASheetUnderATabOfItsOwn() {
    GuiHarness h;
    // Pairs of sheet and tab text: the same text may appear on two sheets, but not twice on one.
    QSet<QPair<int, QString>> tabs;
    for (const PageRow& row : PageTable()) {
        QVERIFY(row.sheet >= 1 && row.sheet <= 4);
        tabs.insert({row.sheet, row.tabText(h.Ctx().texts)});
    }
    // A set drops duplicates, so two rows with the same sheet and text would leave it smaller than
    // the table.
    QCOMPARE(tabs.size(), static_cast<qsizetype>(PageTable().size()));
}

void PageTableTest::sheetShowsTheRowsPages_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<std::optional<ModelFamily>>("family");
    QTest::newRow("Toka 4700") << 1 << std::optional(ModelFamily::Toka4700);
    QTest::newRow("Toka 4700 Klima") << 2 << std::optional(ModelFamily::Toka4700Klima);
    QTest::newRow("Toka 2700") << 3 << std::optional(ModelFamily::Toka2700);
    // The system sheet serves no model, so its rows and pages must both have an empty family.
    QTest::newRow("system") << 4 << std::optional<ModelFamily>();
}

void PageTableTest::sheetShowsTheRowsPages() {
    QFETCH(int, sheet);
    QFETCH(std::optional<ModelFamily>, family);
    GuiHarness h;
    // Declared before the sheet so that it outlives the pages using it.
    ProgramDesk desk{h.plant.Programs()};
    PageSheet pages(sheet, h.Ctx(), h.events, desk);
    // Counts only this sheet's rows and so gives the tab at which the current row's page is
    // expected.
    int tab = 0;
    for (const PageRow& row : PageTable()) {
        if (row.sheet != sheet)
            continue;
        // Stops before widget(tab) is asked beyond the last tab, where Qt returns null.
        QVERIFY(tab < pages.count());
        QCOMPARE(row.family, family);
        QCOMPARE(pages.tabText(tab), row.tabText(h.Ctx().texts));
        QCOMPARE(FamilyOf(pages.widget(tab)), family);
        ++tab;
    }
    // The loop finds missing or misplaced pages; this finds additional ones.
    QCOMPARE(pages.count(), tab);
    // A sheet has a program editor exactly when it belongs to a model.
    QCOMPARE(pages.ProgramEditor() != nullptr, family.has_value());
}

QTEST_MAIN(PageTableTest)
#include "PageTableTest.moc"
