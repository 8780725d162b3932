// The database page: level 3 for every change, one database ticked at a time and kept, the tables
// made and dropped through the program's database, and the criteria editor.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "reports/CriteriaFile.h"
#include "support/FileBytes.h"
#include "support/GuiHarness.h"
#include "system/gui/DatabasePage.h"
#include "texts/SqlTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// The column number goes into WriteBox, CreateButton, DropButton and ConnectButton alike, so one
// loop body can check both columns.
constexpr int kNetwork = 0;
constexpr int kLocal = 1;

// Records what the page asked of the database.
class FakeAdmin final : public ProtocolDatabaseAdmin {
  public:
    // The URL follows the verb and one blank. An entry that is just "create " therefore means an
    // empty URL, which is how the page addresses the local database.
    bool CreateTables(const std::string& url, std::string&) override {
        calls.push_back("create " + url);
        return true;
    }
    bool DropTables(const std::string& url, std::string&) override {
        calls.push_back("drop " + url);
        return true;
    }
    // The error text is filled in on success too. A test that compares the whole message of a good
    // connection thus also proves that the page leaves the error out then.
    bool Connect(const std::string& url, bool& tablesFound, std::string& error) override {
        calls.push_back("connect " + url);
        tablesFound = tables;
        error = "connection refused";
        return reachable;
    }
    // Reports success with the result list untouched and leaves no entry in calls, so a search
    // would not show in the compared lists.
    bool FindProtocols(const std::string&, int, std::string_view, std::vector<std::string>&,
                       std::string&) override {
        return true;
    }
    std::vector<std::string> calls;
    // The two answers Connect gives. They are read at each call, so a test sets them just before
    // the click they are meant for.
    bool reachable = true;
    bool tables = false;
};

}  // namespace

// Each slot builds its own GuiHarness and page. Most work on a page that is never shown, so the
// level has to be in the context before the page is constructed.
class DatabasePageTest : public QObject {
    Q_OBJECT
  private slots:
    void changesNeedLevel3();
    void oneDatabaseTickedAndKept();
    void tablesThroughTheDatabase();
    void connectSaysWhatItFound();
    void criteriaSavedWithBadLinesNamed();
    void networkTickNeedsAServer();
    void serverNameSavedAtOnce();
    void textsSayWhatThePageDoes();
};

void DatabasePageTest::changesNeedLevel3() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 2;
    DatabasePage page(h.Ctx());
    for (int c : {kNetwork, kLocal}) {
        QVERIFY(!page.WriteBox(c)->isEnabled());
        QVERIFY(!page.CreateButton(c)->isEnabled());
        QVERIFY(!page.DropButton(c)->isEnabled());
        QVERIFY(!page.ConnectButton(c)->isEnabled());
    }
    QVERIFY(!page.CreateLocalButton()->isEnabled());
    QVERIFY(!page.NetworkServer()->isEnabled());
    // The criteria field is locked by being read-only, not by being disabled: below level 3 the
    // criteria can still be read, selected and copied.
    QVERIFY(page.CriteriaText()->isReadOnly());
    QVERIFY(!page.CriteriaSaveButton()->isEnabled());
    h.Ctx().linkControl.userLevel = 3;
    page.show();  // the level is looked at again whenever the page is shown
    QVERIFY(page.WriteBox(kNetwork)->isEnabled() && page.CreateButton(kLocal)->isEnabled());
    QVERIFY(page.NetworkServer()->isEnabled());
    QVERIFY(!page.CriteriaText()->isReadOnly() && page.CriteriaSaveButton()->isEnabled());
}

void DatabasePageTest::oneDatabaseTickedAndKept() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    const auto file = DatabaseChoicePath(h.Ctx().paths);
    {
        // The inner block ends this page before the next one is built. The ticks seen on the
        // second page can then come only from what was kept outside the first one's widgets.
        DatabasePage page(h.Ctx());
        // The name has to be there before the tick, because the network column refuses a tick
        // while no server is named.
        page.NetworkServer()->setText(QStringLiteral("kalvent@127.0.0.1:39100/kalvent2"));
        // Without a position the click would go to the middle of the widget, which may lie beyond
        // the box and its text when the layout stretches it. A point near the left edge hits the
        // box itself.
        QTest::mouseClick(page.WriteBox(kNetwork), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(page.WriteBox(kNetwork)->isChecked());
        QVERIFY(ReadDatabaseChoice(file).writeProtocols && ReadDatabaseChoice(file).network);
        // This tick comes from the program and not from the mouse, and the page has to react all
        // the same: the other column loses its tick, and in the file writeProtocols stays true
        // while network turns false.
        page.WriteBox(kLocal)->setChecked(true);
        QVERIFY(!page.WriteBox(kNetwork)->isChecked());
        QVERIFY(ReadDatabaseChoice(file).writeProtocols && !ReadDatabaseChoice(file).network);
    }
    DatabasePage again(h.Ctx());
    QVERIFY(again.WriteBox(kLocal)->isChecked() && !again.WriteBox(kNetwork)->isChecked());
    // Taking away the last tick leaves no column chosen, and the file then says that no protocols
    // are written. The other column does not step in.
    again.WriteBox(kLocal)->setChecked(false);
    QVERIFY(!ReadDatabaseChoice(file).writeProtocols);
    QVERIFY(h.boxes.empty());
}

void DatabasePageTest::tablesThroughTheDatabase() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    DatabasePage page(h.Ctx());
    // Without the database library the page says so.
    QTest::mouseClick(page.CreateButton(kLocal), Qt::LeftButton);
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QCOMPARE(h.boxes.back().icon, MessageIcon::Error);

    FakeAdmin admin;
    // The page already exists when the pointer is set, so it has to look the database up in the
    // context at each click. A copy taken in its constructor would still be the old value.
    h.Ctx().databaseAdmin = &admin;
    page.NetworkServer()->clear();
    QTest::mouseClick(page.CreateButton(kNetwork), Qt::LeftButton);  // no server named yet
    QVERIFY(admin.calls.empty());
    QCOMPARE(h.boxes.back().icon, MessageIcon::Warning);

    page.NetworkServer()->setText(QStringLiteral("kalvent@127.0.0.1:39100/kalvent2"));
    // Setting the text is enough to bring the name into the status block in memory, without Return
    // or a change of focus. When it reaches the file is checked in serverNameSavedAtOnce.
    QCOMPARE(h.Ctx().lastStatus.Text(LastStatus::kDatabaseServer, LastStatus::kDatabaseChars),
             std::u16string(u"kalvent@127.0.0.1:39100/kalvent2"));
    QTest::mouseClick(page.CreateButton(kNetwork), Qt::LeftButton);
    QTest::mouseClick(page.CreateButton(kLocal), Qt::LeftButton);
    // The harness gives this answer to every question the page asks from here on, so the next drop
    // is asked for and then declined.
    h.answer = false;
    // The create clicks may have left boxes of their own. Counting just before the click makes
    // boxes[before] the first box the drop itself brings up.
    const std::size_t before = h.boxes.size();
    QTest::mouseClick(page.DropButton(kLocal), Qt::LeftButton);
    QVERIFY(h.boxes[before].question);
    QCOMPARE(h.boxes[before].text, h.T(SqlText::DropLocalQuestion));
    h.answer = true;
    QTest::mouseClick(page.DropButton(kNetwork), Qt::LeftButton);
    QCOMPARE(admin.calls,
             (std::vector<std::string>{"create postgresql://kalvent@127.0.0.1:39100/kalvent2", "create ",
                                       "drop postgresql://kalvent@127.0.0.1:39100/kalvent2"}));
    // The admin is declared after the harness and so is destroyed before it. Resetting the pointer
    // keeps the context from holding the address of a dead object while page and harness are taken
    // down.
    h.Ctx().databaseAdmin = nullptr;
}

// "Verbinden mit ..." tells whether the column's database answers and holds the tables;
// "Erstelle lokale Datenbank" makes the local file's tables.
void DatabasePageTest::connectSaysWhatItFound() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    DatabasePage page(h.Ctx());
    FakeAdmin admin;
    h.Ctx().databaseAdmin = &admin;
    page.NetworkServer()->setText(QStringLiteral("kalvent@127.0.0.1:39100/kalvent2"));
    // One row is what the fake shall answer and the message expected from it. The first line tells
    // whether the database answered, the second tells of the tables or, without a connection,
    // gives the error. The icon follows both: Information with tables, Warning without them, Error
    // when nothing answers.
    struct Case {
        int column;
        bool reachable;
        bool tables;
        QString text;
        MessageIcon icon;
    } cases[] = {
        {kLocal, true, true, h.T(SqlText::LocalConnected) + "\n" + h.T(SqlText::TablesFound),
         MessageIcon::Information},
        {kLocal, true, false, h.T(SqlText::LocalConnected) + "\n" + h.T(SqlText::TablesNotFound),
         MessageIcon::Warning},
        {kNetwork, false, false, h.T(SqlText::NetworkNotConnected) + "\nconnection refused",
         MessageIcon::Error},
        {kNetwork, true, true, h.T(SqlText::NetworkConnected) + "\n" + h.T(SqlText::TablesFound),
         MessageIcon::Information},
    };
    for (const Case& c : cases) {
        // The same fake serves all rows, so both answers are set anew before each click; otherwise
        // a row would run with those of the row before.
        admin.reachable = c.reachable;
        admin.tables = c.tables;
        QTest::mouseClick(page.ConnectButton(c.column), Qt::LeftButton);
        QCOMPARE(h.boxes.back().text, c.text);
        QCOMPARE(h.boxes.back().icon, c.icon);
    }
    QTest::mouseClick(page.CreateLocalButton(), Qt::LeftButton);
    // The calls pile up over all rows: two local ones with an empty URL, two to the server, and
    // last the "create " of the separate local button, which leaves the same entry as the local
    // column's own create button.
    QCOMPARE(admin.calls, (std::vector<std::string>{
                              "connect ", "connect ", "connect postgresql://kalvent@127.0.0.1:39100/kalvent2",
                              "connect postgresql://kalvent@127.0.0.1:39100/kalvent2", "create "}));
    h.Ctx().databaseAdmin = nullptr;
}

void DatabasePageTest::criteriaSavedWithBadLinesNamed() {
    GuiHarness h;
    const auto file = CriteriaFilePath(h.Ctx().paths);
    // The file has to exist before the page is built, since its text is compared without the page
    // ever being shown.
    test::WriteFileBytes(file, "3 72 10\n");
    h.Ctx().linkControl.userLevel = 3;
    DatabasePage page(h.Ctx());
    QCOMPARE(page.CriteriaText()->toPlainText(), QStringLiteral("3 72 10\n"));
    // The second line has a word where the others have numbers. The third has six numbers instead
    // of three and must still count as good.
    page.CriteriaText()->setPlainText(QStringLiteral("3 72 10\n4 siebzig 10\n5 70 20 12 70 10\n"));
    QTest::mouseClick(page.CriteriaSaveButton(), Qt::LeftButton);
    // The text is saved exactly as typed, bad line included. The message only names the line, so
    // the operator loses nothing and can correct it later.
    QCOMPARE(test::ReadFileBytes(file), std::string("3 72 10\n4 siebzig 10\n5 70 20 12 70 10\n"));
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QVERIFY2(h.boxes[0].text.contains(QStringLiteral("line 2")), qPrintable(h.boxes[0].text));
    QVERIFY(!h.boxes[0].text.contains(QStringLiteral("line 3")));
    QVERIFY(page.CriteriaState()->text().contains(QLatin1Char('1')));
}

// Ticking the network column without a server name is refused with a message: the copy would
// otherwise go to a database nobody named.
void DatabasePageTest::networkTickNeedsAServer() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    const auto file = DatabaseChoicePath(h.Ctx().paths);
    DatabasePage page(h.Ctx());
    QVERIFY(page.NetworkServer()->text().isEmpty());  // the block's default names no server
    QTest::mouseClick(page.WriteBox(kNetwork), Qt::LeftButton, {}, QPoint(5, 10));
    // The refused tick is taken back, so the box never shows a choice that the file does not hold.
    QVERIFY(!page.WriteBox(kNetwork)->isChecked());
    QVERIFY(!ReadDatabaseChoice(file).writeProtocols);
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QCOMPARE(h.boxes[0].icon, MessageIcon::Warning);
    QVERIFY2(h.boxes[0].text.contains(QStringLiteral("Netzwerkserver")), qPrintable(h.boxes[0].text));

    // A name made of blanks counts as no name: the second click is refused like the first and
    // brings the second message.
    page.NetworkServer()->setText(QStringLiteral("  "));
    QTest::mouseClick(page.WriteBox(kNetwork), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!page.WriteBox(kNetwork)->isChecked());
    QCOMPARE(h.boxes.size(), std::size_t{2});

    page.NetworkServer()->setText(QStringLiteral("kalvent@127.0.0.1:39100/kalvent2"));
    QTest::mouseClick(page.WriteBox(kNetwork), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(page.WriteBox(kNetwork)->isChecked());
    QVERIFY(ReadDatabaseChoice(file).writeProtocols && ReadDatabaseChoice(file).network);
    // Still two boxes: a tick that is accepted says nothing.
    QCOMPARE(h.boxes.size(), std::size_t{2});
}

// The name reaches LASTSTATUS_S when the operator leaves the field or stops typing, not only at
// ENDE: a program that is stopped otherwise starts next time with the name typed.
void DatabasePageTest::serverNameSavedAtOnce() {
    const std::u16string name = u"kalvent@127.0.0.1:39100/kalvent2";
    // Reads the name from the file and not from the context, because only the file outlives a
    // program that is stopped. A file that does not exist yet gives an empty name, so the waiting
    // comparison below can simply try again.
    auto saved = [](GuiHarness& h) {
        if (!std::filesystem::exists(h.Ctx().paths.LastStatusFile()))
            return std::u16string();
        const std::string raw = test::ReadFileBytes(h.Ctx().paths.LastStatusFile());
        std::u16string text;
        // The name is stored as UTF-16 with the low byte first and ends at a zero unit: 'k' is 6B
        // 00 and becomes 0x6B | 0x00 << 8. The condition on k + 1 keeps the loop inside a file
        // that is too short. The casts to unsigned char keep bytes from 0x80 up from spilling
        // their sign into the upper half.
        for (std::size_t k = LastStatus::kDatabaseServer; k + 1 < raw.size(); k += 2) {
            const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(raw[k]) |
                                                     (static_cast<unsigned char>(raw[k + 1]) << 8));
            if (c == 0)
                break;
            text += c;
        }
        return text;
    };
    // The first pass ends the input with Return and expects the name in the file at once. The
    // second only stops typing and waits for the page's own pause to run out.
    for (const bool leave : {true, false}) {
        GuiHarness h;
        h.Ctx().linkControl.userLevel = 3;
        DatabasePage page(h.Ctx());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.NetworkServer()->setFocus();
        // Typed key by key, as an operator would, and not put in with setText, which does not
        // count as editing for a QLineEdit.
        QTest::keyClicks(page.NetworkServer(), QString::fromStdU16String(name));
        if (leave) {
            QTest::keyClick(page.NetworkServer(), Qt::Key_Return);
            QCOMPARE(saved(h), name);
        } else {
            // Looks again and again until the whole name is there. The limit is a multiple of the
            // page's own constant, so it moves along when the pause is changed.
            QTRY_COMPARE_WITH_TIMEOUT(saved(h), name, 3 * DatabasePage::kServerPauseMillis);
        }
        QVERIFY(h.boxes.empty() && h.plant.op.Messages().empty());
    }
}

// Nothing on the page speaks of the database program of old: no SQL Server, no "sqlexpress" in
// the fields, no tables E1 - E24.
void DatabasePageTest::textsSayWhatThePageDoes() {
    GuiHarness h;
    h.Ctx().linkControl.userLevel = 3;
    DatabasePage page(h.Ctx());
    QStringList texts;
    for (auto* w : page.findChildren<QLabel*>())
        texts << w->text();
    // QAbstractButton takes in push buttons and check boxes in one search, at any depth below the
    // page.
    for (auto* w : page.findChildren<QAbstractButton*>())
        texts << w->text();
    for (auto* w : page.findChildren<QGroupBox*>())
        texts << w->title();
    for (auto* w : page.findChildren<QLineEdit*>())
        texts << w->text() << w->placeholderText();
    // The word boundary lets "PostgreSQL-Server" through, since its "SQL" follows a letter, while
    // "SQL Server" and "SQL-Server" are found. Case counts as well: "Kalvent2" is found, a
    // database called "kalvent2" is not.
    const QRegularExpression old(QStringLiteral("\\bSQL[ -]Server|sqlexpress|E1 - E24|Kalvent2"));
    for (const QString& text : texts)
        QVERIFY2(!text.contains(old), qPrintable(text));
    QCOMPARE(page.LocalServer()->text(), ToQString(PathText(h.Ctx().paths.SqlDatabase())));
}

QTEST_MAIN(DatabasePageTest)
#include "DatabasePageTest.moc"
