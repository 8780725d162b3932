// The journal page (newest first, filters, the chain check at the top) and the records the
// system page's login leaves.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

#include "gui/ShownTextLabel.h"
#include "journal/JournalFiles.h"
#include "plant/JournalSetup.h"
#include "support/FileBytes.h"
#include "support/GuiHarness.h"
#include "support/JournalRecords.h"
#include "system/gui/JournalPage.h"
#include "system/gui/SystemPage.h"

using namespace kalvent;
using kalvent::test::GuiHarness;
namespace fs = std::filesystem;

namespace {

// The event column, top to bottom.
QStringList Events(QTableWidget* list) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->item(r, 2)->text();
    return out;
}

// The page reads on a thread of its own: wait for what it shows.
void Settled(const JournalPage& page) {
    // Events are handled while this waits. A failure ends only this helper, not the test that
    // called it, though the test still counts as failed.
    QTRY_VERIFY(!page.Reading());
}

// Reload only starts the reading. Looking at the list before Settled returns could still find the
// rows from before.
void Read(JournalPage& page) {
    page.Reload();
    Settled(page);
}

void Choose(const JournalPage& page, QComboBox* box, const QString& text) {
    const int k = box->findText(text);
    // A text that is not in the box ends the helper here; going on with -1 would clear the choice
    // and filter by something else.
    QVERIFY2(k >= 0, qPrintable(text));
    box->setCurrentIndex(k);
    Settled(page);
}

void TypeDate(const JournalPage& page, QLineEdit* edit, const QString& text) {
    edit->setText(text);
    // setText alone does not send editingFinished, so the signal is sent by hand, as if the
    // operator had left the field.
    emit edit->editingFinished();
    Settled(page);
}

// Joins the raw text of all journal files, so a search in it covers every field of every record,
// whatever file it went to.
std::string AllJournalText(Context& ctx) {
    std::string all;
    for (const auto& file : JournalFiles(JournalFolder(ctx.paths)))
        all += test::ReadFileBytes(file);
    return all;
}

}  // namespace

class JournalPageTest : public QObject {
    Q_OBJECT
  private slots:
    void newestFirstFiltersAndChainLine();
    void changedRecordTurnsTheLineRed();
    void systemPageLoginsAreRecordedWithoutTheCode();
};

void JournalPageTest::newestFirstFiltersAndChainLine() {
    GuiHarness h;
    StartJournal(h.Ctx());
    // The three records differ in event and installation. Newest first gives installations 1, 2,
    // 0, an order that sorting by event name or by installation would not give in either
    // direction.
    Note(h.Ctx(), JournalEvent("login", 0, "3").Set("old", "0").Set("new", "3"));
    Note(h.Ctx(), JournalEvent("relay toggled", 2, "3").Set("row", 4).Set("old", "-").Set("new", "X"));
    Note(h.Ctx(), JournalEvent("parameter change", 1, "3").Set("row", 2).Set("old", "70").Set("new", "75"));
    JournalPage page(h.Ctx());
    Read(page);

    QCOMPARE(Events(page.List()), (QStringList{"parameter change", "relay toggled", "login"}));
    QCOMPARE(page.List()->item(0, 3)->text(), QStringLiteral("1"));
    // The details are shown in the order in which Set added them, with two blanks between them.
    QCOMPARE(page.List()->item(0, 4)->text(), QStringLiteral("row=2  old=70  new=75"));
    QCOMPARE(page.CheckLine()->FullText(), QStringLiteral("Prüfung: unverändert (3 Einträge in 1 Datei)"));

    Choose(page, page.InstallationFilter(), QStringLiteral("Anlage 2"));
    QCOMPARE(Events(page.List()), (QStringList{"relay toggled"}));
    // The installation filter is opened again before the event filter is tried. The login belongs
    // to installation 0, so together with "Anlage 2" it would leave an empty list.
    Choose(page, page.InstallationFilter(), QStringLiteral("Alle Anlagen"));
    Choose(page, page.EventFilter(), QStringLiteral("login"));
    QCOMPARE(Events(page.List()), (QStringList{"login"}));
    Choose(page, page.EventFilter(), QStringLiteral("Alle Ereignisse"));

    // The records' own day lets everything through; the day after, nothing.
    const QDate day = QDate::fromString(page.List()->item(0, 0)->text().left(10), Qt::ISODate);
    // The day comes from the newest row's own time cell, whose first ten characters are an ISO
    // date, and not from today's clock.
    QVERIFY(day.isValid());
    // One field gets the German form of the date and the other the ISO form, so both have to be
    // understood. With the same day in both, three rows also prove that each limit includes its
    // own day.
    TypeDate(page, page.FromDate(), day.toString(QStringLiteral("dd.MM.yyyy")));
    TypeDate(page, page.ToDate(), day.toString(Qt::ISODate));
    QCOMPARE(page.List()->rowCount(), 3);
    TypeDate(page, page.FromDate(), day.addDays(1).toString(Qt::ISODate));
    QCOMPARE(page.List()->rowCount(), 0);
    // A date that is no date narrows nothing and is marked.
    TypeDate(page, page.FromDate(), QStringLiteral("gestern"));
    QCOMPARE(page.List()->rowCount(), 3);
    QVERIFY(!page.FromDate()->styleSheet().isEmpty());

    // A record made while the page is open shows after "Aktualisieren", the event filter kept.
    Choose(page, page.EventFilter(), QStringLiteral("relay toggled"));
    Note(h.Ctx(), JournalEvent("relay toggled", 3, "3").Set("row", 1).Set("old", "X").Set("new", "-"));
    QTest::mouseClick(page.ReloadButton(), Qt::LeftButton);
    Settled(page);
    QCOMPARE(page.EventFilter()->currentText(), QStringLiteral("relay toggled"));
    // Two of the four records are toggles, from installations 2 and 3. The new one has to stand on
    // top.
    QCOMPARE(page.List()->rowCount(), 2);
    QCOMPARE(page.List()->item(0, 3)->text(), QStringLiteral("3"));
}

void JournalPageTest::changedRecordTurnsTheLineRed() {
    GuiHarness h;
    StartJournal(h.Ctx());
    for (int k = 1; k <= 3; ++k)
        Note(h.Ctx(), JournalEvent("parameter change", k, "3").Set("old", "1").Set("new", "2"));
    // The records must be on disk before the file is read and changed below, or the change would
    // be made to an incomplete file.
    QVERIFY(h.Ctx().journal->Flush(std::chrono::seconds(10)));
    const auto files = JournalFiles(JournalFolder(h.Ctx().paths));
    QCOMPARE(files.size(), std::size_t{1});
    std::string text = test::ReadFileBytes(files[0]);
    const auto second = text.find("\"installation\":2");
    QVERIFY(second != std::string::npos);
    // The text found is 16 characters long and its digit stands at offset 15. One digit replaces
    // another, so length and form of the record stay as they were and only the chain can give the
    // change away.
    text[second + 15] = '5';  // installation 2 -> 5
    test::WriteFileBytes(files[0], text);

    JournalPage page(h.Ctx());
    Read(page);
    const QString name = QString::fromStdString(files[0].filename().string());
    QCOMPARE(page.CheckLine()->FullText(), QStringLiteral("Prüfung: VERÄNDERT ab Eintrag 2 in ") + name);
    QCOMPARE(page.CheckLine()->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    // A broken chain hides nothing: all three records are still listed.
    QCOMPARE(page.List()->rowCount(), 3);
    // The changed record's row is red, the others are not.
    QCOMPARE(page.List()->item(1, 2)->foreground().color(), QColor(200, 0, 0));
    QVERIFY(page.List()->item(0, 2)->foreground().color() != QColor(200, 0, 0));
    QVERIFY(page.List()->item(2, 2)->foreground().color() != QColor(200, 0, 0));
}

void JournalPageTest::systemPageLoginsAreRecordedWithoutTheCode() {
    GuiHarness h;
    QVERIFY(h.Ctx().passCodes.SetCode(4, u"Schinken42"));
    StartJournal(h.Ctx());
    SystemPage page(h.Ctx(), h.events);
    // The first code is the right one and raises the level from 0 to 4. The second is wrong and
    // drops it back to 0, so the order decides which old level each record holds.
    for (const QString& code : {QStringLiteral("Schinken42"), QStringLiteral("Wurst7")}) {
        page.PassCodeEntry()->setText(code);
        QTest::mouseClick(page.LoginButton(), Qt::LeftButton);
    }
    QCOMPARE(page.LevelLabel()->text(), QStringLiteral("0"));

    const auto logins = test::RecordsOf(h.Ctx(), "login");
    QCOMPARE(logins.size(), std::size_t{1});
    QCOMPARE(test::Detail(logins[0], "old"), std::string("0"));
    QCOMPARE(test::Detail(logins[0], "new"), std::string("4"));
    const auto refused = test::RecordsOf(h.Ctx(), "login refused");
    QCOMPARE(refused.size(), std::size_t{1});
    // The level the refused code replaced, not a level already reset before the check.
    QCOMPARE(test::Detail(refused[0], "old"), std::string("4"));
    QCOMPARE(refused[0].level, std::string("0"));
    // The search is for the codes without their digits, so a code that was stored only in part
    // would be found too.
    const std::string all = AllJournalText(h.Ctx());
    QVERIFY(all.find("Schinken") == std::string::npos);
    QVERIFY(all.find("Wurst") == std::string::npos);
}

QTEST_MAIN(JournalPageTest)
#include "JournalPageTest.moc"
