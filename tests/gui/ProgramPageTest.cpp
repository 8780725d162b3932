// The program editor pages clicked through for each model: installation, program, edit, apply,
// insert, delete, save under a new name, reopen; and the save when the page is left.

#include "programs/ProgramPageState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/ProgramFolders.h"
#include "gui/ListColours.h"
#include "programs/gui/ClickableLabel.h"
#include "programs/gui/ProgramPage.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/PageSheet.h"
#include "support/FreshProgramFiles.h"
#include "support/GuiHarness.h"
#include "texts/ContextTexts.h"
#include "texts/MainTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Bytes are read unchanged, with no line-end conversion, so two results can be compared as file
// contents. A file that cannot be opened gives an empty string instead of a failure, which is why
// clickThrough checks that NEU exists before comparing it with TEST.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two installations of the model and a fresh file TEST as its current program file.
std::filesystem::path PreparePlant(GuiHarness& h, ModelFamily family) {
    const int first = ProgramPageModel::Of(family).firstType;
    // The indexes count from 0 and leave a gap, so a test can tell a position in the page's list
    // from an installation index: entry 1 of the list must give index 6, not 1.
    h.Configure(2, first);
    h.Configure(6, first + 1);
    const bool small = family == ModelFamily::Toka2700;
    // The extension depends on the family: TEST.PG1 for the Toka 2700, TEST.PRG for the Toka 4700
    // and TEST.PRGk for the remaining one. clickThrough takes the extension for its new file from
    // the path returned here.
    const auto file =
        ProgramFolder(h.Ctx().paths, family) / (small                             ? "TEST.PG1"
                                                : family == ModelFamily::Toka4700 ? "TEST.PRG"
                                                                                  : "TEST.PRGk");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a page opens the file.
    std::ofstream(file, std::ios::binary) << (small ? test::FreshSmallFile(16) : test::FreshLargeFile());
    // The path has to be recorded before a page or window is built on this context; the callers
    // therefore run PreparePlant first.
    h.Ctx().lastStatus.SetProgramFile(static_cast<int>(family), file.u16string());
    return file;
}

// Scrolling comes first because visualItemRect depends on the scroll position. The row is brought
// into view by its column 0, but the point returned lies in column 1 and is in viewport
// coordinates.
QPoint CellCentre(QTableWidget* list, int row) {
    list->scrollToItem(list->item(row, 0));
    return list->visualItemRect(list->item(row, 1)).center();
}

void ClickRow(ProgramPage& page, int row, Qt::MouseButton button = Qt::LeftButton) {
    // The click goes to the viewport, not to the table, because CellCentre answers in viewport
    // coordinates; sent to the table it would be off by the headers and the frame.
    QTest::mouseClick(page.StepList()->viewport(), button, {}, CellCentre(page.StepList(), row));
}

// The text goes in as key events because setText would not emit textEdited, and a check made at
// each key would not be exercised. Select and Backspace first empty the field, so the new text
// replaces the old one.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Step 1 gets the chamber temperature typed and applied: an unsaved edit.
void EditStep1(ProgramPage& page, const QString& chamber) {
    // The row is clicked first because the fields stay disabled until a step is chosen, as
    // clickThrough checks.
    ClickRow(page, 0);
    Type(page.Field(0), chamber);
    QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
}

// A Toka 4700 page of its own over the file TEST, shown.
struct OnePage {
    // Members are built in this order and destroyed in reverse: the harness first, then the file,
    // which needs the harness, then the desk, and last the page, which is given the context and
    // the desk. Moving one of them up would use something not yet built.
    GuiHarness h;
    std::filesystem::path file = PreparePlant(h, ModelFamily::Toka4700);
    ProgramDesk desk{h.plant.Programs()};
    ProgramPage page{h.Ctx(), desk, ModelFamily::Toka4700};

    OnePage() { page.show(); }
};

// The main window over the file TEST, showing the Toka 4700 sheet with its program page.
struct WindowOnSheet1 {
    // The order matters as in OnePage: the file and its entry in the status must exist before the
    // window is built on the same context.
    GuiHarness h;
    std::filesystem::path file = PreparePlant(h, ModelFamily::Toka4700);
    MainWindow w{h.Ctx(), h.events};
    // Not owned here: it points at the editor inside sheet 1 of w and is valid as long as the
    // window is.
    ProgramPage* page = nullptr;

    WindowOnSheet1() {
        w.show();
        w.ShowSheet(1);
        page = w.Sheet(1)->ProgramEditor();
    }
};

// Right click on the row and choose the item with that text; returns the texts the menu offered.
QStringList ChooseFromMenu(ProgramPage& page, int row, const QString& item) {
    // The hook takes the place of the operator at the open menu: it notes the texts and returns
    // the action to run. An item text that matches nothing returns null, so passing QString()
    // reads the menu without choosing from it.
    QStringList offered;
    ProgramPage::SetMenuHook([&](QMenu& menu) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            offered << a->text();
            if (a->text() == item)
                chosen = a;
        }
        return chosen;
    });
    ClickRow(page, row, Qt::RightButton);
    // The hook is static and its lambda refers to locals of this function, so it must be removed
    // before returning; otherwise the next menu would write to a dead list. This relies on the
    // menu being run during the click itself.
    ProgramPage::SetMenuHook({});
    return offered;
}

// The operator opens the file list and picks an entry: only a pick from the open list opens a file.
void ChooseFile(ProgramPage& page, int index) {
    page.FileList()->showPopup();
    page.FileList()->hidePopup();
    // hidePopup picks nothing, and QComboBox emits activated for a user's choice but not for a
    // change made by code, so the signal is sent by hand.
    emit page.FileList()->activated(index);
}

// The row and column must hold an item, since item() gives null for an empty place. Callers name
// rows they know to exist, such as row 0, or check the row count first.
QString Cell(ProgramPage& page, int row, int column) {
    return page.StepList()->item(row, column)->text();
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. Every test builds its own harness and files, so none depends
// on what an earlier one left behind.
class ProgramPageTest : public QObject {
    Q_OBJECT
  private slots:
    void clickThrough_data();
    void clickThrough();
    void letterInChamberFieldIsRefusedAtOnce();
    void leavingThePageSaves();
    void overwriteAnsweredNoKeepsTheEditsAndThePage_data();
    void overwriteAnsweredNoKeepsTheEditsAndThePage();
    void openingTheFileListKeepsTheTypedName();
    void functionAwayFromShowerDropsTheShowerChoice();
    void upDownBelowLevel3IsRefused();
};

// The numbers are cast to ModelFamily in clickThrough, so they must agree with the values of that
// enum.
void ProgramPageTest::clickThrough_data() {
    QTest::addColumn<int>("family");
    QTest::newRow("Toka 4700") << 1;
    QTest::newRow("Toka 4700 Klima") << 2;
    QTest::newRow("Toka 2700") << 3;
}

// One page goes through the whole sequence, and later steps need the earlier ones: the 77 and 55
// typed here must reach the new file and come back from it. The two branches differ because the
// Toka 2700 has a fixed list of nine steps while the others insert and delete rows, yet both must
// end with 77 and 55 in row 0.
void ProgramPageTest::clickThrough() {
    QFETCH(int, family);
    const auto model = static_cast<ModelFamily>(family);
    GuiHarness h;
    const auto file = PreparePlant(h, model);
    ProgramDesk desk(h.plant.Programs());
    ProgramPage page(h.Ctx(), desk, model);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(page.InstallationList()->count(), 2);
    page.InstallationList()->setCurrentIndex(1);
    QCOMPARE(page.Logic().PageInstallationIndex(), 6);
    QVERIFY(page.ProgramList()->isEnabled());
    page.ProgramList()->setCurrentIndex(4);
    // Setting the index alone does not count as the operator's choice, so activated is emitted
    // too. The index counts from 0, hence program number 5 for entry 4.
    emit page.ProgramList()->activated(4);
    // This holds once the shown text has at most 25 characters, because left(25) then returns it
    // unchanged. The macro repeats the comparison, so the text may be shortened a little later.
    QTRY_COMPARE(page.ProgramList()->currentText(), page.ProgramList()->currentText().left(25));
    QCOMPARE(page.ProgramNumber()->text(), QStringLiteral("5"));
    const int rows = model == ModelFamily::Toka2700 ? 9 : 1;
    QCOMPARE(page.StepList()->rowCount(), rows);

    // Edit step 1 and apply.
    QVERIFY(!page.Field(0)->isEnabled());
    ClickRow(page, 0);
    QVERIFY(page.Field(0)->isEnabled());
    QVERIFY(page.ApplyButton()->isEnabled());
    QCOMPARE(page.StepNumber()->text(), QStringLiteral("1"));
    Type(page.Field(0), QStringLiteral("77"));
    // Plain digits must raise no message; letterInChamberFieldIsRefusedAtOnce covers the opposite
    // case.
    QVERIFY(h.plant.op.Messages().empty());
    QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
    QCOMPARE(Cell(page, 0, 1), QStringLiteral("77"));
    // Applying moves the edit from the fields to the program in memory. Nothing is left to apply,
    // but the file is now out of date, so saving is offered and the desk counts as modified.
    QVERIFY(!page.ApplyButton()->isEnabled());
    QVERIFY(page.SaveButton()->isEnabled());
    QCOMPARE(desk.programModified, 1);

    if (model != ModelFamily::Toka2700) {
        // Insert a copy of step 1 after it (marked green), change the copy, delete step 1.
        const QStringList offered = ChooseFromMenu(page, 0, h.T(ContextText::InsertStep));
        QCOMPARE(offered, QStringList({h.T(ContextText::InsertStep), h.T(ContextText::CancelStepMenu)}));
        QCOMPARE(page.StepList()->rowCount(), 2);
        // The plus sign marks the inserted row. Its green background goes as soon as the row is
        // clicked, which the check after the click confirms.
        QCOMPARE(Cell(page, 1, 0), QStringLiteral("2+"));
        QCOMPARE(Cell(page, 1, 1), QStringLiteral("77"));
        QCOMPARE(page.StepList()->item(1, 0)->background().color(), ListColours::Marked());
        ClickRow(page, 1);
        QCOMPARE(page.StepList()->item(1, 0)->background().style(), Qt::NoBrush);
        // Field n is shown in column n + 1: field 0 appears in column 1, and field 2, typed here,
        // in column 3.
        Type(page.Field(2), QStringLiteral("55"));
        QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
        // The answer is set before the pick, because a question raised while the menu item runs is
        // answered at once from this value.
        h.plant.op.SetAnswer(true);
        ChooseFromMenu(page, 0, h.T(ContextText::DeleteStep));
        QCOMPARE(page.StepList()->rowCount(), 1);
        // The changed copy has moved up from row 1 to row 0 and is renumbered. It brings its own
        // 77 and 55 along, which is what tells it from the deleted step.
        QCOMPARE(Cell(page, 0, 0), QStringLiteral("1~"));
    } else {
        // No insert on the Toka 2700; delete clears the step.
        const QStringList offered = ChooseFromMenu(page, 2, QString());
        QCOMPARE(offered, QStringList({h.T(ContextText::DeleteStep), h.T(ContextText::CancelStepMenu)}));
        ClickRow(page, 1);
        Type(page.Field(0), QStringLiteral("66"));
        QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
        h.plant.op.SetAnswer(true);
        ChooseFromMenu(page, 1, h.T(ContextText::DeleteStep));
        // Deleting keeps the nine rows: step 2 falls back from 66 to 0 and the later steps do not
        // move up.
        QCOMPARE(page.StepList()->rowCount(), 9);
        QCOMPARE(Cell(page, 1, 1), QStringLiteral("0"));
        ClickRow(page, 0);
        // Without an inserted copy the 55 is typed into step 1 itself, so that the checks after
        // both branches are the same.
        Type(page.Field(2), QStringLiteral("55"));
        QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
    }
    QCOMPARE(Cell(page, 0, 1), QStringLiteral("77"));
    QCOMPARE(Cell(page, 0, 3), QStringLiteral("55"));

    // Save under a new name.
    h.plant.op.Clear();
    Type(page.FileList()->lineEdit(), QStringLiteral("NEU"));
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
    QCOMPARE(h.plant.op.Messages().size(), 1u);
    QCOMPARE(QString::fromStdString(h.plant.op.Messages()[0].text), h.T(MainText::ProgramFileCreated));
    // The name was typed without an extension and the page must add that of the model, for example
    // NEU.PRG for the Toka 4700.
    const auto written = file.parent_path() / ("NEU" + file.extension().string());
    QVERIFY(std::filesystem::exists(written));
    QVERIFY(ReadText(written) != ReadText(file));
    QCOMPARE(desk.programModified, 0);
    QVERIFY(!page.SaveButton()->isEnabled());

    // Open TEST, then NEU again: the change is in the file.
    page.FileList()->showPopup();
    page.FileList()->hidePopup();
    QCOMPARE(page.FileList()->count(), 2);
    QCOMPARE(page.FileList()->itemText(0), QStringLiteral("NEU"));
    ChooseFile(page, 1);
    // TEST still has 0 in step 1: saving under the new name left the old file as it was.
    QCOMPARE(Cell(page, 0, 1), QStringLiteral("0"));
    ChooseFile(page, 0);
    // The edits were made in program 5, so that program is chosen again before they are looked
    // for.
    emit page.ProgramList()->activated(4);
    QCOMPARE(Cell(page, 0, 1), QStringLiteral("77"));
    QCOMPARE(Cell(page, 0, 3), QStringLiteral("55"));
}

void ProgramPageTest::letterInChamberFieldIsRefusedAtOnce() {
    GuiHarness h;
    PreparePlant(h, ModelFamily::Toka4700);
    ProgramDesk desk(h.plant.Programs());
    ProgramPage page(h.Ctx(), desk, ModelFamily::Toka4700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ClickRow(page, 0);
    Type(page.Field(0), QStringLiteral("12"));
    QVERIFY(h.plant.op.Messages().empty());
    // The letter is added to the 12 already there, without going through Type, so the message must
    // come from this key and not from Apply.
    QTest::keyClicks(page.Field(0), QStringLiteral("a"));
    QCOMPARE(h.plant.op.Messages().size(), 1u);
    QCOMPARE(QString::fromStdString(h.plant.op.Messages()[0].text), h.T(MainText::DigitsOnly));
    QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
    // Applying after the refusal stores nothing, not even the 12 that was accepted before the
    // letter.
    QCOMPARE(Cell(page, 0, 1), QStringLiteral("0"));
    QCOMPARE(desk.programModified, 0);
}

void ProgramPageTest::leavingThePageSaves() {
    WindowOnSheet1 p;
    GuiHarness& h = p.h;
    const std::filesystem::path& file = p.file;
    MainWindow& w = p.w;
    ProgramPage* page = p.page;
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowExposed(page));
    EditStep1(*page, QStringLiteral("60"));
    QCOMPARE(w.Desk().programModified, 1);
    // The question comes up inside setCurrentIndex, so the answer must be waiting before the tab
    // changes.
    h.plant.op.SetAnswer(true);  // overwrite TEST
    const std::string before = ReadText(file);
    w.Sheet(1)->setCurrentIndex(1);
    QVERIFY(ReadText(file) != before);
    QCOMPARE(w.Desk().programModified, 0);

    // Leaving the sheet saves too.
    w.Sheet(1)->setCurrentIndex(0);
    ClickRow(*page, 0);
    Type(page->Field(0), QStringLiteral("61"));
    QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
    // The first save has already changed the file, so a new baseline is needed; compared with the
    // old one, the check would pass without a second save.
    const std::string second = ReadText(file);
    w.ShowSheet(4);
    QVERIFY(ReadText(file) != second);
    QCOMPARE(w.Desk().programModified, 0);
}

void ProgramPageTest::overwriteAnsweredNoKeepsTheEditsAndThePage_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("Speichern") << QStringLiteral("save");
    QTest::newRow("another tab") << QStringLiteral("tab");
    QTest::newRow("another sheet") << QStringLiteral("sheet");
    QTest::newRow("ENDE") << QStringLiteral("end");
}

// "Nein" to "überschreiben?" keeps the edits, the page and the modified mark, with the focus on the
// file name; "Ja" on the next try writes them and lets the operator go on.
void ProgramPageTest::overwriteAnsweredNoKeepsTheEditsAndThePage() {
    QFETCH(QString, via);
    WindowOnSheet1 p;
    GuiHarness& h = p.h;
    const std::filesystem::path& file = p.file;
    MainWindow& w = p.w;
    ProgramPage* page = p.page;
    QVERIFY(QTest::qWaitForWindowExposed(page));
    EditStep1(*page, QStringLiteral("60"));
    const std::string before = ReadText(file);
    // The same action runs twice, first answered No and then Yes, so that the second run shows the
    // refusal did not block the way for good.
    auto act = [&] {
        if (via == QLatin1String("save"))
            QTest::mouseClick(page->SaveButton(), Qt::LeftButton);
        else if (via == QLatin1String("tab"))
            w.Sheet(1)->setCurrentIndex(1);
        else if (via == QLatin1String("sheet"))
            QTest::mouseClick(w.SheetButton(4), Qt::LeftButton);
        else
            QTest::mouseClick(w.EndButton(), Qt::LeftButton);
    };

    h.plant.op.SetAnswer(false);
    act();
    QCOMPARE(h.plant.op.Messages().size(), 1u);
    QCOMPARE(QString::fromStdString(h.plant.op.Messages()[0].text), h.T(MainText::OverwriteProgramFile));
    QCOMPARE(Cell(*page, 0, 1), QStringLiteral("60"));
    QCOMPARE(ReadText(file), before);
    QCOMPARE(w.Desk().programModified, 1);
    QVERIFY(page->SaveButton()->isEnabled());
    QCOMPARE(w.Sheet(1)->currentIndex(), 0);
    QVERIFY(w.Sheet(1)->isVisible());
    QCOMPARE(w.CurrentFamily(), 1);
    // The focus widget may be reported as the combo box or as the line edit inside it; both mean
    // the operator can type another name.
    QVERIFY(w.focusWidget() == page->FileList() || w.focusWidget() == page->FileList()->lineEdit());
    QVERIFY(h.boxes.empty());  // ENDE did not go on to its question
    QVERIFY(!w.Finished());
    QCOMPARE(h.Ctx().linkControl.stopAll.load(), 0);

    // The name in the box is a name to save under: neither Return nor the focus leaving it
    // opens the file of that name.
    QTest::keyClick(page->FileList()->lineEdit(), Qt::Key_Return);
    page->StepList()->setFocus();
    // Had TEST been opened again, the cell would show the stored 0 instead of 60.
    QCOMPARE(Cell(*page, 0, 1), QStringLiteral("60"));
    QCOMPARE(w.Desk().programModified, 1);

    h.plant.op.SetAnswer(true);
    act();
    QVERIFY(ReadText(file) != before);
    QCOMPARE(w.Desk().programModified, 0);
    // "save" has no branch because it leads nowhere; for the other ways the operator must now have
    // arrived where the first attempt was held back.
    if (via == QLatin1String("tab"))
        QCOMPARE(w.Sheet(1)->currentIndex(), 1);
    else if (via == QLatin1String("sheet"))
        QCOMPARE(w.CurrentFamily(), -1);
    else if (via == QLatin1String("end"))
        QCOMPARE(h.boxes.size(), std::size_t{1});  // "beenden?", answered No by the harness
}

void ProgramPageTest::openingTheFileListKeepsTheTypedName() {
    OnePage p;
    GuiHarness& h = p.h;
    const std::filesystem::path& file = p.file;
    ProgramPage& page = p.page;
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    EditStep1(page, QStringLiteral("60"));
    Type(page.FileList()->lineEdit(), QStringLiteral("NEU"));
    // Opening the list leaves the page's edits behind, so they are saved first under the typed
    // name. The single message reports the new file, and TEST must still equal a fresh file byte
    // for byte.
    page.FileList()->showPopup();
    page.FileList()->hidePopup();
    QCOMPARE(page.FileList()->lineEdit()->text(), QStringLiteral("NEU"));
    QCOMPARE(h.plant.op.Messages().size(), 1u);
    QCOMPARE(QString::fromStdString(h.plant.op.Messages()[0].text), h.T(MainText::ProgramFileCreated));
    QVERIFY(std::filesystem::exists(file.parent_path() / "NEU.PRG"));
    QCOMPARE(ReadText(file), test::FreshLargeFile());
    QCOMPARE(page.FileList()->count(), 2);
}

// Toka 4700: "Intervallduschen" chosen for a shower step is not kept once the step's function is
// another; the list then offers no shower and the stored step has no shower flag.
void ProgramPageTest::functionAwayFromShowerDropsTheShowerChoice() {
    OnePage p;
    GuiHarness& h = p.h;
    ProgramPage& page = p.page;
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // List 0 holds the step's function and list 4 the shower choice. Function 12 enables the
    // shower list and function 5 disables it, so the two calls of list 0 cover both directions.
    auto choose = [&](int list, int index) {
        page.Options(list)->setCurrentIndex(index);
        emit page.Options(list)->activated(index);
    };
    ClickRow(page, 0);
    choose(0, 12);
    QVERIFY(page.Options(4)->isEnabled());
    choose(4, 1);
    QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
    QVERIFY(Cell(page, 0, 10).startsWith(QStringLiteral("Intervall")));

    ClickRow(page, 0);
    choose(0, 5);
    QVERIFY(!page.Options(4)->isEnabled());
    // An index of -1 means nothing is selected; a choice kept in the disabled list could still be
    // stored by Apply.
    QCOMPARE(page.Options(4)->currentIndex(), -1);
    QTest::mouseClick(page.ApplyButton(), Qt::LeftButton);
    QCOMPARE(Cell(page, 0, 10).trimmed(), QString());
    Toka4700Image& image = h.plant.Programs().toka4700;
    // Program and step count from 1 here. They must be set before LoadStep, which fills stepBuffer
    // from the stored step, so the checks see what Apply wrote and not what the page shows.
    image.currentProgram = 1;
    image.currentStep = 1;
    image.LoadStep();
    QCOMPARE(int(image.stepBuffer.function), 5);
    QCOMPARE(int(image.stepBuffer.showerFlags), 0);
}

void ProgramPageTest::upDownBelowLevel3IsRefused() {
    GuiHarness h;
    PreparePlant(h, ModelFamily::Toka2700);
    ProgramDesk desk(h.plant.Programs());
    ProgramPage page(h.Ctx(), desk, ModelFamily::Toka2700);
    page.show();
    // The spy must be attached before the first click, since it records signals from then on; the
    // count of 0 would otherwise prove nothing.
    QSignalSpy requested(&page, &ProgramPage::UpDownRequested);
    QTest::mouseClick(page.UpDownButton(), Qt::LeftButton);
    QCOMPARE(requested.count(), 0);
    QCOMPARE(QString::fromStdString(h.plant.op.Messages().at(0).text), h.T(MainText::NoPermission));
    // Level 3 itself is enough: the limit is inclusive. The same button that was refused now sends
    // its request.
    h.Ctx().linkControl.userLevel = 3;
    QTest::mouseClick(page.UpDownButton(), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    // The arguments are the family number of the Toka 2700, 3, and index 2, the first installation
    // PreparePlant configures.
    QCOMPARE(requested[0][0].toInt(), 3);
    QCOMPARE(requested[0][1].toInt(), 2);
}

QTEST_MAIN(ProgramPageTest)
#include "ProgramPageTest.moc"
