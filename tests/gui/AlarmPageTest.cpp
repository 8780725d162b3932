// The alarm page: alarms in every state in the order the operator works through them, a raise
// shown within the second, acknowledging and shelving through the buttons and their dialogs (and
// refused below the level), the rules file edited at level 3; every change journalled.
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "gui/AlarmColours.h"
#include "shell/gui/MainWindow.h"
#include "support/AlarmPlant.h"
#include "support/GuiHarness.h"
#include "support/JournalRecords.h"
#include "system/gui/AlarmDialog.h"
#include "system/gui/AlarmPage.h"
#include "system/gui/AlarmRulesDialog.h"

using namespace kalvent;
using kalvent::test::AlarmPlant;
using kalvent::test::GuiHarness;

namespace {

// Drives the alarm page as an operator would and checks the table, the alarm service and the
// journal against each other. A test sets inputs on the AlarmPlant and calls Beat so that the
// service takes them up, then reads the page or clicks its buttons. A click opens its dialog
// through h.dialogHook, so the hook must be set before the click, and the outcome can be checked
// straight after it. The user level in h.Ctx().linkControl decides what is offered; tests that
// depend on it set it before building the page.
QString Cell(const AlarmPage& page, int row, AlarmColumn column) {
    const QTableWidgetItem* item = page.List()->item(row, static_cast<int>(column));
    return item ? item->text() : QStringLiteral("<none>");
}

// Reads the cells from the top row down, so one comparison checks the order of the rows as well as
// their text.
QStringList Column(const AlarmPage& page, AlarmColumn column) {
    QStringList cells;
    for (int r = 0; r < page.List()->rowCount(); ++r)
        cells << Cell(page, r, column);
    return cells;
}

// Looks the alarm up by id because its row changes with its state. An id that is not in the
// snapshot gives a default Alarm, not an error.
Alarm Listed(const AlarmPlant& alarms, long long id) {
    for (const Alarm& a : alarms.service->Snapshot()) {
        if (a.id == id)
            return a;
    }
    return {};
}

// Answers the alarm dialog with the note or reason, and for a shelving the hours.
std::function<int(QDialog&)> Answer(const QString& text, double hours = 0,
                                    std::function<void()> meanwhile = {}) {
    // Captures by copy, because the hook runs long after Answer has returned and its parameters
    // are gone.
    return [=](QDialog& d) {
        auto* dialog = qobject_cast<AlarmDialog*>(&d);
        // A dialog of another kind is rejected, so the test fails on its next check and does not
        // wait for input.
        if (!dialog)
            return int{QDialog::Rejected};
        // Hours() may be null, so the hours are filled in just where the dialog has that field.
        if (dialog->Hours())
            dialog->Hours()->setValue(hours);
        dialog->TextEdit()->setText(text);
        // Runs after the fields are filled and before the take button is clicked, so a test can
        // change the conditions under an open dialog.
        if (meanwhile)
            meanwhile();
        QTest::mouseClick(dialog->TakeButton(), Qt::LeftButton);
        // Passes on what the dialog itself decided; the hook does not force an acceptance.
        return dialog->result();
    };
}

// Finds the first record with this event. The pointer leads into the caller's vector, which must
// therefore be a named variable that outlives it, and it is null when nothing matches, so check it
// before use.
const JournalEntry* Recorded(const std::vector<JournalEntry>& records, const std::string& event) {
    for (const JournalEntry& e : records) {
        if (e.event == event)
            return &e;
    }
    return nullptr;
}

}  // namespace

// Each test builds its own GuiHarness and AlarmPlant, so no alarm, level or hook carries over to
// the next.
class AlarmPageTest : public QObject {
    Q_OBJECT
  private slots:
    void everyStateInTheOrderTheOperatorWorksThrough();
    void aRaiseShowsWithinTheSecond();
    void acknowledgeAndShelveThroughTheButtons();
    void buttonsFollowTheLevel_data();
    void buttonsFollowTheLevel();
    void aRefusalIsShownAndChangesNothing();
    void rulesEditedAtLevel3AndJournalled();
};

// Brings four installations into four different states, then checks the table column by column.
void AlarmPageTest::everyStateInTheOrderTheOperatorWorksThrough() {
    GuiHarness h;
    AlarmPlant alarms(h.plant);
    alarms.Input(4, 2, true);
    alarms.Input(3, 3, true);
    alarms.Input(2, 2, true);
    alarms.Input(1, 1, true);
    alarms.Beat();
    alarms.service->Apply({AlarmAction::Acknowledge, alarms.IdOn(2), test::kServiceActor, "Tür zu", 0});
    // The input goes back without an acknowledgement, so the alarm stays in the list as gone but
    // not acknowledged. The service learns of it with the following Beat.
    alarms.Input(3, 3, false);
    alarms.Beat();
    // Shelved after the second Beat, when the plant's clock stands at 10:15:02; 3600 * 1000
    // milliseconds later is the 11:15:02 expected below. The acknowledgement came after the first
    // Beat and so carries 10:15:01.
    alarms.service->Apply(
        {AlarmAction::Shelve, alarms.IdOn(4), test::kServiceActor, "Fühler defekt", 3600 * 1000});

    // On the system sheet of the main window, as the operator finds it.
    h.Configure(0, 0);
    MainWindow w(h.Ctx(), h.events, alarms.service.get());
    const AlarmPage& page = *w.Alarms();
    QStringList heads;
    for (int c = 0; c < page.List()->columnCount(); ++c)
        heads << page.List()->horizontalHeaderItem(c)->text();
    QCOMPARE(heads, (QStringList{"Zeit", "Anlage", "Priorität", "Alarm", "Wert", "Zustand",
                                 "Quittiert von/um", "Notiz"}));
    QCOMPARE(Column(page, AlarmColumn::Installation), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(Column(page, AlarmColumn::State),
             (QStringList{"Aktiv, nicht quittiert", "Aktiv, quittiert", "Gegangen, nicht quittiert",
                          "Zurückgestellt bis 2026-12-12 11:15:02"}));
    // The state ranks before the priority: the shelved alarm of priority 2 stands below the gone
    // one of priority 3.
    QCOMPARE(Column(page, AlarmColumn::Priority),
             (QStringList{"1 hoch", "2 mittel", "3 niedrig", "2 mittel"}));
    QCOMPARE(Column(page, AlarmColumn::Value), (QStringList{"E01", "E02", "E03", "E02"}));
    QCOMPARE(Column(page, AlarmColumn::Acknowledged),
             (QStringList{"", "service, 2026-12-12 10:15:01", "", ""}));
    QCOMPARE(Column(page, AlarmColumn::Note), (QStringList{"", "Tür zu", "", "Fühler defekt"}));
    // The first three rows hold the priorities 1, 2 and 3, so row r must have the colours of r +
    // 1. The fourth repeats priority 2.
    for (int r = 0; r < 3; ++r) {
        const QTableWidgetItem* priority = page.List()->item(r, static_cast<int>(AlarmColumn::Priority));
        QCOMPARE(priority->background().color(), AlarmColours::Of(r + 1));
        QCOMPARE(priority->foreground().color(), AlarmColours::TextOn(r + 1));
    }
    // What waits for an acknowledgement stands out.
    const int state = static_cast<int>(AlarmColumn::State);
    QVERIFY(page.List()->item(0, state)->font().bold());
    QVERIFY(!page.List()->item(1, state)->font().bold());
    QVERIFY(page.List()->item(2, state)->font().bold());
    // Saves a picture of the window when the variable names a file; otherwise the window is not
    // shown in this test.
    if (const QByteArray shot = qgetenv("KALVENT_SHOT_ALARMS"); !shot.isEmpty()) {
        w.ShowAlarms();
        page.List()->selectRow(0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
    }
}

void AlarmPageTest::aRaiseShowsWithinTheSecond() {
    GuiHarness h;
    AlarmPlant alarms(h.plant);
    AlarmPage page(h.Ctx(), alarms.service.get());
    page.show();
    QCOMPARE(page.List()->rowCount(), 0);
    alarms.Input(5, 1, true);
    alarms.Beat();
    // Nothing here refreshes the page: the macro keeps the event loop running, and the page has to
    // pick up the alarm by itself within 1000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(page.List()->rowCount(), 1, 1000);
    QCOMPARE(Cell(page, 0, AlarmColumn::Text), QStringLiteral("Eingang aktiv"));
    // The selection stays on its alarm when a newer one goes above it.
    page.List()->selectRow(0);
    alarms.Input(6, 1, true);
    alarms.Beat();
    QTRY_COMPARE_WITH_TIMEOUT(page.List()->rowCount(), 2, 1000);
    QCOMPARE(Cell(page, 0, AlarmColumn::Installation), QStringLiteral("6"));
    QCOMPARE(page.List()->selectionModel()->selectedRows().size(), 1);
    // The selected alarm of installation 5 was in row 0 and is now in row 1. A selection kept by
    // row number would have jumped to installation 6, and a click would then act on the wrong
    // alarm.
    QCOMPARE(page.List()->selectionModel()->selectedRows().front().row(), 1);
}

void AlarmPageTest::acknowledgeAndShelveThroughTheButtons() {
    GuiHarness h;
    // The journal has to be running before the buttons are used, as the records are read back at
    // the end.
    StartJournal(h.Ctx());
    AlarmPlant alarms(h.plant);
    alarms.Input(1, 1, true);
    alarms.Input(2, 2, true);
    alarms.Beat();
    // Level 2 is the lowest that offers both acknowledging and shelving. It also appears as the
    // "2" in acknowledgedBy and in the journal.
    h.Ctx().linkControl.userLevel = 2;
    AlarmPage page(h.Ctx(), alarms.service.get());
    page.show();
    QVERIFY(!page.ActionButton(AlarmAction::Acknowledge)->isEnabled());  // nothing selected yet
    page.List()->selectRow(0);
    // The id is kept because the alarm leaves row 0 once it is acknowledged.
    const long long first = alarms.IdOn(1);

    h.dialogHook = Answer(QStringLiteral("Tür geschlossen"));
    QTest::mouseClick(page.ActionButton(AlarmAction::Acknowledge), Qt::LeftButton);
    QCOMPARE(Listed(alarms, first).state, AlarmState::ActiveAcknowledged);
    QCOMPARE(Listed(alarms, first).note, std::string("Tür geschlossen"));
    QCOMPARE(Listed(alarms, first).acknowledgedBy, std::string("2"));
    // The acknowledged alarm moved below the other and stays selected; it is not acknowledged twice.
    QCOMPARE(Cell(page, 1, AlarmColumn::Note), QStringLiteral("Tür geschlossen"));
    // Below the list the selected alarm shows whole, its note too.
    QVERIFY2(page.Details()->text().contains(QStringLiteral("Notiz: Tür geschlossen")),
             qPrintable(page.Details()->text()));
    QCOMPARE(page.List()->selectionModel()->selectedRows().front().row(), 1);
    QVERIFY(!page.ActionButton(AlarmAction::Acknowledge)->isEnabled());
    QCOMPARE(page.ActionButton(AlarmAction::Acknowledge)->toolTip(),
             QStringLiteral("Alarm %1 ist schon quittiert.").arg(first));

    h.dialogHook = Answer(QStringLiteral("Fühler wird getauscht"), 2.5);
    QTest::mouseClick(page.ActionButton(AlarmAction::Shelve), Qt::LeftButton);
    QCOMPARE(Listed(alarms, first).state, AlarmState::Shelved);
    QCOMPARE(Listed(alarms, first).shelveReason, std::string("Fühler wird getauscht"));
    // One Beat has put the clock at 10:15:01, and 2.5 hours later is 12:45:01. The alarm stays in
    // row 1, below the one still waiting.
    QCOMPARE(Cell(page, 1, AlarmColumn::State), QStringLiteral("Zurückgestellt bis 2026-12-12 12:45:01"));
    // Neither action was refused, so no message box may have appeared.
    QVERIFY(h.boxes.empty());

    // Kept in a local variable because the pointers from Recorded lead into it.
    const auto records = test::JournalRecords(h.Ctx());
    const JournalEntry* acknowledged = Recorded(records, "alarm acknowledged");
    QVERIFY(acknowledged);
    QCOMPARE(acknowledged->level, std::string("2"));
    QCOMPARE(acknowledged->installation, 1);
    QVERIFY2(acknowledged->DetailText().find("note=Tür geschlossen") != std::string::npos,
             acknowledged->DetailText().c_str());
    const JournalEntry* shelved = Recorded(records, "alarm shelved");
    QVERIFY(shelved);
    QVERIFY2(shelved->DetailText().find("until=2026-12-12 12:45:01") != std::string::npos,
             shelved->DetailText().c_str());
}

// One row for each user level: acknowledging opens at 1, shelving at 2 and the rules at 3, so each
// step up adds one button.
void AlarmPageTest::buttonsFollowTheLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("acknowledge");  // empty when offered, else why not
    QTest::addColumn<QString>("shelve");
    QTest::addColumn<bool>("rules");
    QTest::newRow("0") << 0 << "Dazu ist mindestens Benutzerstufe 1 nötig."
                       << "Dazu ist mindestens Benutzerstufe 2 nötig." << false;
    QTest::newRow("1") << 1 << ""
                       << "Dazu ist mindestens Benutzerstufe 2 nötig." << false;
    QTest::newRow("2") << 2 << ""
                       << "" << false;
    QTest::newRow("3") << 3 << ""
                       << "" << true;
}

void AlarmPageTest::buttonsFollowTheLevel() {
    QFETCH(int, level);
    QFETCH(QString, acknowledge);
    QFETCH(QString, shelve);
    QFETCH(bool, rules);
    GuiHarness h;
    AlarmPlant alarms(h.plant);
    alarms.Input(1, 1, true);
    alarms.Beat();
    h.Ctx().linkControl.userLevel = static_cast<std::uint8_t>(level);
    AlarmPage page(h.Ctx(), alarms.service.get());
    page.List()->selectRow(0);
    // The expected text serves twice: empty means the button is enabled and has no tooltip,
    // otherwise it is the reason shown on the disabled button.
    QCOMPARE(page.ActionButton(AlarmAction::Acknowledge)->isEnabled(), acknowledge.isEmpty());
    QCOMPARE(page.ActionButton(AlarmAction::Acknowledge)->toolTip(), acknowledge);
    QCOMPARE(page.ActionButton(AlarmAction::Shelve)->isEnabled(), shelve.isEmpty());
    QCOMPARE(page.ActionButton(AlarmAction::Shelve)->toolTip(), shelve);
    QCOMPARE(page.RulesButton()->isEnabled(), rules);
    int opened = 0;
    // Counts the dialogs and cancels them, so the alarm must come out unchanged.
    h.dialogHook = [&opened](QDialog&) {
        ++opened;
        return int{QDialog::Rejected};
    };
    QTest::mouseClick(page.ActionButton(AlarmAction::Acknowledge), Qt::LeftButton);
    QTest::mouseClick(page.ActionButton(AlarmAction::Shelve), Qt::LeftButton);
    // A disabled button ignores the click, so level 0 opens no dialog, level 1 opens one, and
    // levels 2 and 3 open two. The rules button is not clicked here.
    QCOMPARE(opened, int(acknowledge.isEmpty()) + int(shelve.isEmpty()));
    QCOMPARE(alarms.service->Snapshot().at(0).state, AlarmState::ActiveUnacknowledged);  // cancelled
}

void AlarmPageTest::aRefusalIsShownAndChangesNothing() {
    GuiHarness h;
    AlarmPlant alarms(h.plant);
    alarms.Input(1, 1, true);
    alarms.Beat();
    h.Ctx().linkControl.userLevel = 1;
    AlarmPage page(h.Ctx(), alarms.service.get());
    page.List()->selectRow(0);
    // Logged out while the dialog was open: the alarms refuse, the operator is told why.
    h.dialogHook = Answer(QStringLiteral("Tür geschlossen"), 0, [&h] { h.Ctx().linkControl.userLevel = 0; });
    // The button is still enabled at level 1 when clicked. The level drops to 0 before the dialog
    // is taken, so the refusal comes from the service and not from a disabled button.
    QTest::mouseClick(page.ActionButton(AlarmAction::Acknowledge), Qt::LeftButton);
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QCOMPARE(h.boxes[0].caption, QStringLiteral("Alarme"));
    QCOMPARE(h.boxes[0].text, QStringLiteral("Dazu ist mindestens Benutzerstufe 1 nötig."));
    QCOMPARE(h.boxes[0].icon, MessageIcon::Warning);
    QCOMPARE(alarms.service->Snapshot().at(0).state, AlarmState::ActiveUnacknowledged);
    QVERIFY(
        !page.ActionButton(AlarmAction::Acknowledge)->isEnabled());  // the page follows the level it was told
}

void AlarmPageTest::rulesEditedAtLevel3AndJournalled() {
    GuiHarness h;
    StartJournal(h.Ctx());
    AlarmPlant alarms(h.plant);
    h.Ctx().linkControl.userLevel = 3;
    AlarmPage page(h.Ctx(), alarms.service.get());
    // Arms the hook for the next click on the rules button. The texts are copied into the hook,
    // which runs after this helper has returned.
    const auto edit = [&h](const QString& from, const QString& to) {
        h.dialogHook = [from, to](QDialog& d) {
            auto* dialog = qobject_cast<AlarmRulesDialog*>(&d);
            if (!dialog)
                return int{QDialog::Rejected};
            // If the text to replace does not occur, the rules are taken unchanged and the checks
            // after the click fail.
            dialog->Editor()->setPlainText(dialog->Editor()->toPlainText().replace(from, to));
            QTest::mouseClick(dialog->TakeButton(), Qt::LeftButton);
            return dialog->result();
        };
    };
    edit(QStringLiteral("prio=3 eingang=3"), QStringLiteral("prio=1 eingang=3"));
    QTest::mouseClick(page.RulesButton(), Qt::LeftButton);
    // A successful save also reports with a box, so the boxes add up: one after this edit, two
    // after the next.
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QCOMPARE(h.boxes[0].icon, MessageIcon::Information);
    const auto rules = alarms.service->Rules();
    QCOMPARE(rules.size(), std::size_t{3});
    QCOMPARE(rules[2].priority, 1);  // in force at once
    // Read before the second edit, so the record found belongs to the change from priority 3 to 1.
    const auto records = test::JournalRecords(h.Ctx());
    const JournalEntry* changed = Recorded(records, "alarm rules changed");
    QVERIFY(changed);
    QCOMPARE(changed->level, std::string("3"));
    QVERIFY2(changed->DetailText().find("old=eingang anlage=* prio=3 eingang=3") != std::string::npos,
             changed->DetailText().c_str());
    QVERIFY2(changed->DetailText().find("new=eingang anlage=* prio=1 eingang=3") != std::string::npos,
             changed->DetailText().c_str());

    // A bad line is saved all the same and named; the others count.
    edit(QStringLiteral("prio=1 eingang=3\n"), QStringLiteral("prio=1 eingang=3\nkammer\n"));
    QTest::mouseClick(page.RulesButton(), Qt::LeftButton);
    QCOMPARE(h.boxes.size(), std::size_t{2});
    QCOMPARE(h.boxes[1].icon, MessageIcon::Warning);
    QVERIFY2(h.boxes[1].text.contains(QStringLiteral("line 4: abweichung is missing")),
             qPrintable(h.boxes[1].text));
    QVERIFY(test::ReadFileBytes(AlarmRulesPath(h.Ctx().paths)).ends_with("kammer\n"));
    // The bad line stays in the file but yields no rule, so the count is still three.
    QCOMPARE(alarms.service->Rules().size(), std::size_t{3});
}

QTEST_MAIN(AlarmPageTest)
#include "AlarmPageTest.moc"
