// The installation and calibration parameter pages clicked through for each model: edit a cell,
// take it over, save, reload from MParameter.dat; a level-2 user changes nothing; an answer
// marked by the link rebuilds the list; a transfer without answer shows on the status line.

#include "parameters/ParameterPageState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

#include "gui/ListCellEditor.h"
#include "parameters/ParameterText.h"
#include "parameters/gui/ParameterPage.h"
#include "programs/ProgramPageModel.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Clicks through ParameterPage on a GuiHarness and compares its cells with the ParameterStore
// behind it and with the file. An edit runs from the box in the entry column into that column, by
// Apply into the store and by Save into the file. An answer of the link is imitated by writing to
// the store and then calling ParameterSetArrived; the page rebuilds its list when it takes that
// mark, not when the store changes. Changes need user level 3, and a missing answer is produced by
// moving the harness clock instead of waiting.
constexpr int kInstallation = 4;  // installation 5 of the plant
// The row edited in these tests; it has to exist in the lists of all models and both sets.
constexpr int kRow = 2;

// One run of the edit test; the name becomes the tag of its data row.
struct Case {
    const char* name;
    ModelFamily model;
    ParameterSet set;
};
constexpr Case kCases[] = {
    {"4700 installation", ModelFamily::Toka4700, ParameterSet::Installation},
    {"4700 calibration", ModelFamily::Toka4700, ParameterSet::Calibration},
    {"Klima installation", ModelFamily::Toka4700Klima, ParameterSet::Installation},
    {"Klima calibration", ModelFamily::Toka4700Klima, ParameterSet::Calibration},
    {"2700 installation", ModelFamily::Toka2700, ParameterSet::Installation},
    {"2700 calibration", ModelFamily::Toka2700, ParameterSet::Calibration},
};

// Gives an empty text where the table has no item, so a missing cell fails the comparison instead
// of crashing the test.
QString Cell(const ParameterPage& page, int row, int column) {
    const QTableWidgetItem* item = page.ParameterList()->item(row, column);
    return item ? item->text() : QString();
}

void DoubleClickCell(ParameterPage& page, int row, int column) {
    QTableWidget* list = page.ParameterList();
    // The list may be longer than its viewport, and a click at a row scrolled out of sight would
    // not reach it, so the row is brought into view before its rectangle is taken.
    list->scrollToItem(list->item(row, column));
    const QPoint at = list->visualItemRect(list->item(row, column)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void Press(ParameterPage& page, ParameterButton button) {
    // The click is delivered directly, so the page has handled the button when Press returns.
    QTest::mouseClick(page.Button(button), Qt::LeftButton);
}

// A value of the row that differs from the stored one, and the text that enters it.
std::int32_t OtherValue(const ParamDefinition& d, std::int32_t stored) {
    // Both ends lie within the span and are not clamped: in a span from 0 to 100 a stored 100
    // gives 0, anything else gives 100. The row's min and max must differ, or the value would not
    // change.
    return stored == d.max ? d.min : d.max;
}

}  // namespace

class ParameterPageTest : public QObject {
    Q_OBJECT
  private slots:
    void editTakeOverSaveReload_data();
    void editTakeOverSaveReload();
    void levelTwoChangesNothing();
    void returnEndsTheEntry();
    void openEntryEndsFirst_data();
    void openEntryEndsFirst();
    void markedAnswerRebuildsTheList();
    void transferWithoutAnswerShowsOnTheStatusLine();
    void answerWhileHiddenIsNoMissingAnswer();
};

void ParameterPageTest::editTakeOverSaveReload_data() {
    QTest::addColumn<int>("index");
    // Passes the index and not the Case itself, which would have to be registered as a metatype.
    for (int k = 0; k < static_cast<int>(std::size(kCases)); ++k)
        QTest::newRow(kCases[k].name) << k;
}

void ParameterPageTest::editTakeOverSaveReload() {
    QFETCH(int, index);
    const Case& c = kCases[index];
    GuiHarness h;
    // The page lists only installations of its own model, so the type must belong to the model
    // under test.
    h.Configure(kInstallation, ProgramPageModel::Of(c.model).firstType);
    h.Ctx().linkControl.userLevel = 3;
    // Answers the page's questions with yes; otherwise saving or loading could end at a question.
    h.plant.op.SetAnswer(true);
    // Works on the same context as the page, so it sees what the page takes over and can change it
    // behind the page's back.
    ParameterStore store(h.Ctx());

    ParameterPage page(h.Ctx(), h.events, c.model, c.set);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.InstallationList()->count(), 1);
    QCOMPARE(page.Logic().CurrentInstallation(), kInstallation);
    QCOMPARE(page.ParameterList()->rowCount(), ParameterDefinitions::RowCount(c.model, c.set));
    // Only the calibration page has the second list with the measured inputs.
    QCOMPARE(page.InputList() != nullptr, c.set == ParameterSet::Calibration);

    const ParamDefinition d = ParameterDefinitions::Definition(c.model, c.set, kRow);
    // Chosen from the value stored now, so that taking it over is a visible change.
    const std::int32_t wanted = OtherValue(d, store.Value(kInstallation, c.set, kRow));
    const QString shown = QString::fromLatin1(FormatValue(wanted, d.scaleIndex));

    // Only the entry column opens a box.
    DoubleClickCell(page, kRow, ParameterPageState::kValueColumn);
    QVERIFY(page.Editor().Box() == nullptr);
    DoubleClickCell(page, kRow, ParameterPageState::kEntryColumn);
    QLineEdit* box = page.Editor().Box();
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), Cell(page, kRow, ParameterPageState::kEntryColumn));
    box->selectAll();
    // The formatted text may be padded with blanks, which are not typed; the cells below are
    // compared with the padded form.
    QTest::keyClicks(box, shown.trimmed());

    // Pressed while the box is still open: the page has to end the entry and convert it before it
    // takes the values over, or the old entry would be applied.
    Press(page, ParameterButton::Apply);
    // A closed box may still exist until the event loop deletes it, so a box that is not visible
    // counts as closed.
    QVERIFY(page.Editor().Box() == nullptr || !page.Editor().Box()->isVisible());
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn), shown);
    QCOMPARE(Cell(page, kRow, ParameterPageState::kEntryColumn), shown);
    QCOMPARE(store.Value(kInstallation, c.set, kRow), wanted);

    const auto file = h.Ctx().paths.ParameterFile();
    QCOMPARE(file.filename().string(), std::string("MParameter.dat"));
    QCOMPARE(file.parent_path().filename().string(), std::string("CFG"));
    Press(page, ParameterButton::Save);
    QVERIFY(std::filesystem::exists(file));

    // Forget the value in memory: only the file can bring it back.
    if (c.set == ParameterSet::Installation)
        store.SetInstallation(kInstallation, InstallationBlock{});
    else
        store.SetCalibration(kInstallation, CalibrationBlock{});
    // Makes the next step meaningful: if the cleared block already held the wanted value, loading
    // would prove nothing.
    QVERIFY(store.Value(kInstallation, c.set, kRow) != wanted);
    Press(page, ParameterButton::Load);
    QCOMPARE(store.Value(kInstallation, c.set, kRow), wanted);
    // Load must rebuild the list as well, not just fill the store.
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn), shown);
}

void ParameterPageTest::levelTwoChangesNothing() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka4700).firstType);
    h.Ctx().linkControl.userLevel = 2;
    h.plant.op.SetAnswer(true);
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka4700, ParameterSet::Installation);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString before = Cell(page, kRow, ParameterPageState::kValueColumn);

    DoubleClickCell(page, kRow, ParameterPageState::kEntryColumn);
    QVERIFY(page.Editor().Box() == nullptr);
    // Presses each button by its number, so a button added to the page is covered without a change
    // here.
    for (int b = 0; b < ParameterPage::kButtons; ++b)
        Press(page, static_cast<ParameterButton>(b));

    const auto messages = h.plant.op.Messages();
    // One message for the double click and one for each button: each attempt is refused on its own
    // and none is refused silently.
    QCOMPARE(messages.size(), std::size_t{1 + ParameterPage::kButtons});
    for (const auto& m : messages)
        QCOMPARE(QString::fromStdString(m.text),
                 QStringLiteral("Keine Berechtigung, bitte Passwort eingeben"));
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn), before);
    // The file may be absent; if it is there, it must have its full size.
    QVERIFY(!std::filesystem::exists(h.Ctx().paths.ParameterFile()) ||
            std::filesystem::file_size(h.Ctx().paths.ParameterFile()) == kParameterFileSize);
    // No request bit is set, so nothing is asked of or sent to the controller either.
    QCOMPARE(static_cast<int>(h.Ctx().Record(kInstallation).parameterRequest.load()), 0);
}

void ParameterPageTest::returnEndsTheEntry() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka4700).firstType);
    h.Ctx().linkControl.userLevel = 3;
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka4700, ParameterSet::Installation);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const ParamDefinition d =
        ParameterDefinitions::Definition(ModelFamily::Toka4700, ParameterSet::Installation, kRow);
    // Remembered so that the end can show the value column untouched: Return ends the entry but
    // does not apply it.
    const QString value = Cell(page, kRow, ParameterPageState::kValueColumn);
    const QString shown = QString::fromLatin1(FormatValue(d.max, d.scaleIndex));

    DoubleClickCell(page, kRow, ParameterPageState::kEntryColumn);
    QLineEdit* box = page.Editor().Box();
    QVERIFY(box != nullptr);
    box->selectAll();
    // Beyond the span: the entry comes back clamped, so the page did convert it.
    QTest::keyClicks(box, QString::number(d.max + 1));
    QTest::keyClick(box, Qt::Key_Return);
    // The key may close the box only through the event loop, so this is polled.
    QTRY_VERIFY(page.Editor().Box() == nullptr || !page.Editor().Box()->isVisible());
    QCOMPARE(Cell(page, kRow, ParameterPageState::kEntryColumn), shown);
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn), value);  // taken over only by "Übernehmen"
}

void ParameterPageTest::openEntryEndsFirst_data() {
    QTest::addColumn<QString>("action");
    // The names are compared as text in the test. One that matches none of the first three takes
    // the last branch, the change of installation.
    for (const char* action : {"empty part", "Initialisieren", "Laden", "installation"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

// A click on the list where no row is, "Initialisieren", "Laden" and another installation end an
// open entry before anything else: the box never stays over a list built anew, whose cell a later
// click would fill with what was typed for the list before.
void ParameterPageTest::openEntryEndsFirst() {
    QFETCH(QString, action);
    GuiHarness h;
    const int type = ProgramPageModel::Of(ModelFamily::Toka2700).firstType;
    h.Configure(kInstallation, type);
    // A second installation of the same type gives the selector another entry to change to.
    h.Configure(kInstallation + 2, type);
    h.Ctx().linkControl.userLevel = 3;
    h.plant.op.SetAnswer(true);  // the page's questions
    // Few rows: the list has room below them.
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka2700, ParameterSet::Installation);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const ParamDefinition d =
        ParameterDefinitions::Definition(ModelFamily::Toka2700, ParameterSet::Installation, kRow);
    const QString highest = QString::fromLatin1(FormatValue(d.max, d.scaleIndex));
    // The typed text must differ from the present entry, or the test could not tell a kept entry
    // from one that was never stored.
    const QString typed = Cell(page, kRow, ParameterPageState::kEntryColumn) == highest
                              ? QString::fromLatin1(FormatValue(d.min, d.scaleIndex))
                              : highest;

    DoubleClickCell(page, kRow, ParameterPageState::kEntryColumn);
    QLineEdit* box = page.Editor().Box();
    QVERIFY(box != nullptr);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTableWidget* list = page.ParameterList();
    if (action == QStringLiteral("empty part")) {
        // Ten pixels below the last row: inside the list, but on no item. The check after it makes
        // sure that the window is tall enough for such a place.
        const int below = list->visualItemRect(list->item(list->rowCount() - 1, 1)).bottom() + 10;
        QVERIFY(below < list->viewport()->height());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, below));
    } else if (action == QStringLiteral("Initialisieren")) {
        Press(page, ParameterButton::Initialise);
    } else if (action == QStringLiteral("Laden")) {
        Press(page, ParameterButton::Load);
    } else {
        // Entry 1 is the second installation, index 6; the list is rebuilt for it.
        page.InstallationList()->setCurrentIndex(1);
    }
    QTRY_VERIFY(page.Editor().Box() == nullptr || !page.Editor().Box()->isVisible());
    // Only the click keeps the entry; a rebuilt list shows the stored values in both columns.
    const QString entry = Cell(page, kRow, ParameterPageState::kEntryColumn);
    // After the click the typed text stays in the entry column. The other three rebuild the list,
    // whose entry then equals the stored value, so the typed text is gone.
    QCOMPARE(entry, action == QStringLiteral("empty part")
                        ? typed
                        : Cell(page, kRow, ParameterPageState::kValueColumn));
    // Clicks on another row: a box left over from before would end now and write its text into the
    // rebuilt list, which the last comparison would show.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(kRow + 1, 2)).center());
    QCOMPARE(Cell(page, kRow, ParameterPageState::kEntryColumn), entry);
}

void ParameterPageTest::markedAnswerRebuildsTheList() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka2700).firstType);
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka2700, ParameterSet::Calibration);
    const ParamDefinition d =
        ParameterDefinitions::Definition(ModelFamily::Toka2700, ParameterSet::Calibration, kRow);
    ParameterStore store(h.Ctx());
    CalibrationBlock block = store.Calibration(kInstallation);
    // Calibration values are kept in 16 bits, so the maximum of the row has to fit into them.
    block[kRow] = static_cast<std::int16_t>(d.max);
    store.SetCalibration(kInstallation, block);

    // The store changed without a mark: the list stays as it was.
    page.TakeMarks();
    QVERIFY(Cell(page, kRow, ParameterPageState::kValueColumn) !=
            QString::fromLatin1(FormatValue(d.max, d.scaleIndex)));
    // An answer of another set leaves it too; one of this set for this installation rebuilds it.
    h.events.ParameterSetArrived(kInstallation, ParameterSet::Installation, true);
    page.TakeMarks();
    QVERIFY(Cell(page, kRow, ParameterPageState::kValueColumn) !=
            QString::fromLatin1(FormatValue(d.max, d.scaleIndex)));
    // Set and installation both match now, and the list is rebuilt from the store when the mark is
    // taken.
    h.events.ParameterSetArrived(kInstallation, ParameterSet::Calibration, true);
    page.TakeMarks();
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn),
             QString::fromLatin1(FormatValue(d.max, d.scaleIndex)));

    // The inputs follow the status on the link's round mark only.
    StatusRecord s;
    // Raw input 2 is shown in row 1 of the input list.
    s.adcRaw[2] = 1234;
    h.SetStatus(kInstallation, s);
    page.TakeMarks();
    // The new status is already there, but without the round mark the list keeps its 0.
    QCOMPARE(page.InputList()->item(1, 3)->text(), QStringLiteral("0"));
    h.events.CalibrationInputsChanged();
    page.TakeMarks();
    QCOMPARE(page.InputList()->item(1, 3)->text(), QStringLiteral("1234"));
}

void ParameterPageTest::transferWithoutAnswerShowsOnTheStatusLine() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka4700).firstType);
    h.Ctx().linkControl.userLevel = 3;
    h.plant.op.SetAnswer(true);
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka4700, ParameterSet::Installation);
    const QString before = Cell(page, kRow, ParameterPageState::kValueColumn);
    Press(page, ParameterButton::Fetch);
    // No time has passed since the request, so the answer is not missing yet and the status line
    // stays empty.
    page.CheckTransfer();
    QVERIFY(page.StatusLine()->text().isEmpty());
    // One millisecond beyond the time allowed for an answer; the harness clock is set by hand, so
    // the test does not have to wait.
    h.plant.clock.steady += TransferWatch::kAnswerMillis + 1;
    page.CheckTransfer();
    QCOMPARE(page.StatusLine()->text(), ToQString(NoAnswerText(h.Ctx().texts, kInstallation)));
    // A missing answer is only reported; the values shown stay as they were.
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn), before);
}

void ParameterPageTest::answerWhileHiddenIsNoMissingAnswer() {
    GuiHarness h;
    h.Configure(kInstallation, ProgramPageModel::Of(ModelFamily::Toka4700).firstType);
    h.Ctx().linkControl.userLevel = 3;
    h.plant.op.SetAnswer(true);
    ParameterPage page(h.Ctx(), h.events, ModelFamily::Toka4700, ParameterSet::Installation);
    page.resize(1000, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    Press(page, ParameterButton::Fetch);
    // Hidden after the request, so the transfer is still being watched while the page is out of
    // sight.
    page.hide();

    // The answer comes while another page is shown.
    const ParamDefinition d =
        ParameterDefinitions::Definition(ModelFamily::Toka4700, ParameterSet::Installation, kRow);
    ParameterStore store(h.Ctx());
    InstallationBlock block = store.Installation(kInstallation);
    // Installation values are kept in 8 bits, unlike the 16 bits of a calibration value.
    block[kRow] = static_cast<std::uint8_t>(d.max);
    store.SetInstallation(kInstallation, block);
    h.events.ParameterSetArrived(kInstallation, ParameterSet::Installation, false);
    // The answer is marked before the time runs out. The check must find it although the hidden
    // page has not rebuilt its list, and so must not report it as missing.
    h.plant.clock.steady += TransferWatch::kAnswerMillis + 1;
    page.CheckTransfer();
    QVERIFY(page.StatusLine()->text().isEmpty());
    // The read request is still set, since no link runs here to serve it. This shows that Fetch
    // did ask, so the empty status line is not due to a request never made.
    QCOMPARE(static_cast<int>(h.Ctx().Record(kInstallation).parameterRequest.load()),
             static_cast<int>(ReadBit(ParameterSet::Installation)));

    // Showing the page again takes up the answer at once; the cell is compared without waiting for
    // the event loop.
    page.show();
    QCOMPARE(Cell(page, kRow, ParameterPageState::kValueColumn),
             QString::fromLatin1(FormatValue(d.max, d.scaleIndex)));
}

QTEST_MAIN(ParameterPageTest)
#include "ParameterPageTest.moc"
