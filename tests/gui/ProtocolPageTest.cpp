// The protocol page: installations of the model, the day list and "Zeige Alle", a protocol the
// recorder is writing shown on a time grid, printing, and the laboratory hand-off.
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "journal/SealedProtocol.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolRecorder.h"
#include "protocols/ProtocolVerdict.h"
#include "protocols/ProtocolView.h"
#include "protocols/gui/ProtocolPage.h"
#include "reports/CriteriaFile.h"
#include "support/FileBytes.h"
#include "support/GuiHarness.h"
#include "support/SimEnginePlant.h"
#include "texts/BlockFile.h"
#include "texts/InstallationTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;
namespace fs = std::filesystem;

namespace {

// Installations 1 and 5 are Toka 4700s; installation 5 records a protocol of `lines` data lines
// on 12.12.2026 at 10:15:00, which stays open as while its program runs.
struct Plant {
    // The harness must be declared before the recorder, which is built on its context, and is then
    // destroyed after it.
    GuiHarness h;
    ProtocolRecorder prot{h.Ctx()};
    fs::path protocol;

    explicit Plant(int lines) {
        // Configure counts from 0 while names and folders count from 1, so indexes 0 and 4 are
        // installations 1 and 5.
        h.Configure(0, 0);
        h.Configure(4, 0);
        StatusRecord s;
        s.programState = 3;
        s.programNumber = 4;
        s.stepNumber = 1;
        s.controllerVariant = 1;
        s.analogValue[0] = 7250;
        // The loop makes lines + 1 ticks: the one for m = 0 opens the protocol without a data line
        // and each later one adds a line. Plant(0) therefore leaves a protocol with its head
        // alone, which printWithoutDataLinesSaysSo needs.
        for (int m = 0; m <= lines; ++m) {
            // The step minute has to differ from the one before for a new line to be recorded. For
            // Plant(3) the ticks see 0, 2, 1, 2, which gives three lines.
            s.stepMinutes = static_cast<std::uint8_t>(m == 0 ? 0 : 1 + m % 2);
            h.SetStatus(4, s);
            prot.Tick(4);
        }
        // The path is asked for after the ticks, because the recorder names the file when it opens
        // the protocol.
        protocol = prot.OpenProtocolPath(4);
    }
};

QStringList Items(QListWidget* list) {
    QStringList out;
    for (int k = 0; k < list->count(); ++k)
        out << list->item(k)->text();
    return out;
}

// Reads the first column of what the page shows. The first five lines are the head of the protocol
// and are skipped, so a text without data lines gives an empty list.
QStringList Minutes(QPlainTextEdit* text) {
    QStringList out;
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype k = 5; k < lines.size(); ++k)
        out << lines[k].section(QLatin1Char('\t'), 0, 0).trimmed();
    return out;
}

void ChooseInstallation(ProtocolPage& page, int entry) {
    page.Installations()->setCurrentIndex(entry);
    // QComboBox does not emit activated when code changes the index, so the operator's choice is
    // completed by hand.
    emit page.Installations()->activated(entry);
}

void ChooseFile(ProtocolPage& page, int row) {
    // No signal has to be sent by hand here: QListWidget reports a changed current row for changes
    // made by code as well.
    page.Files()->setCurrentRow(row);
}

// A protocol database that finds by the text asked for, fails like a server that is down, or holds
// a search until the test releases it (giving up after a while, so that a page that waits for it
// on its own thread is caught rather than hung).
class SlowDatabase final : public ProtocolDatabaseAdmin {
  public:
    // Four seconds is less than the five the QTRY macros wait by default, so a page that blocks on
    // the search is set free and shows up through GaveUp.
    static constexpr auto kGiveUp = std::chrono::seconds(4);

    bool CreateTables(const std::string&, std::string&) override { return true; }
    bool DropTables(const std::string&, std::string&) override { return true; }
    bool Connect(const std::string&, bool&, std::string&) override { return true; }
    // The text is noted before the hold, so a test can count searches while one is still waiting.
    // After the hold comes the failure of a server that is down, and last the answer.
    bool FindProtocols(const std::string&, int, std::string_view text, std::vector<std::string>& files,
                       std::string& error) override {
        // A unique_lock is needed because wait_for gives up the mutex while waiting; that is what
        // lets the test's thread call Holding, Asked and Release during a held search.
        std::unique_lock lock(mutex_);
        asked_.emplace_back(text);
        if (text == held_) {
            holding_ = true;
            // The condition is checked on every wake-up, so a spurious one does not end the hold.
            // A false result means the time ran out with nobody calling Release.
            if (!released_.wait_for(lock, kGiveUp, [this] { return !holding_; }))
                gaveUp_ = true;
            holding_ = false;
        }
        if (down_) {
            error = "connection refused";
            return false;
        }
        // A text that was not registered is a successful search with no files, which differs from
        // the failure above. The list is emptied first so that nothing from the caller remains in
        // it.
        files.clear();
        if (auto it = found_.find(std::string(text)); it != found_.end())
            files.push_back("LOGS/E5/" + it->second);
        return true;
    }

    void Hold(std::string text) {
        const std::lock_guard lock(mutex_);
        held_ = std::move(text);
    }
    // The flag changes under the lock, but the notice goes out after it is freed, so the woken
    // search need not wait for the mutex. A Release before the search has begun is lost, because
    // the search then sets holding_ again; tests wait for Holding first.
    void Release() {
        {
            const std::lock_guard lock(mutex_);
            holding_ = false;
        }
        released_.notify_all();
    }
    void Find(const std::string& text, const std::string& file) {
        const std::lock_guard lock(mutex_);
        found_[text] = file;
    }
    void SetDown() {
        const std::lock_guard lock(mutex_);
        down_ = true;
    }
    // True from the moment the held search is waiting until it is released or gives up.
    bool Holding() {
        const std::lock_guard lock(mutex_);
        return holding_;
    }
    bool GaveUp() {
        const std::lock_guard lock(mutex_);
        return gaveUp_;
    }
    std::vector<std::string> Asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    // Guards the texts, flags and containers below, which the search thread and the test's thread
    // both use.
    std::mutex mutex_;
    std::condition_variable released_;
    std::string held_;
    bool holding_ = false;
    bool gaveUp_ = false;
    bool down_ = false;
    std::map<std::string, std::string> found_;
    std::vector<std::string> asked_;
};

}  // namespace

class ProtocolPageTest : public QObject {
    Q_OBJECT
  private slots:
    void installationsOfTheModelOnly();
    void dayListAndShowAll();
    void openShowsGridAndRedisplays();
    void labHandOff();
    void printThroughTheDialog();
    void searchNarrowsTheList();
    void printAndGridActOnTheShownProtocol();
    void printWithoutDataLinesSaysSo();
    void databaseSearchNeverBlocksTheWindow();
    void unreachableDatabaseToldOnce();
    void reportToAChosenPdf();
    void unreadableProtocolIsTold();
    void protocolRecordedAgainstTheSimulator();
    void sealMarkBesideEachFile();
};

void ProtocolPageTest::installationsOfTheModelOnly() {
    Plant p(3);
    // Index 7 is installation 8, the one whose folder the page for the Toka 2700 must show further
    // down.
    p.h.Configure(7, 16);  // a Toka 2700
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    QCOMPARE(page.Installations()->count(), 2);
    QCOMPARE(page.Installations()->itemText(1), QStringLiteral("  5   ") + p.h.T(InstallationTypeText(0)));
    // No installation has been chosen yet: the page starts with its first entry, installation 1.
    QCOMPARE(page.Folder()->text(), ToQString(PathText(p.h.Ctx().paths.ProtocolFolder(1))));
    // A type changed on the system sheet shows when the page is shown again.
    p.h.Configure(2, 1);
    page.show();
    QCOMPARE(page.Installations()->count(), 3);
    // Index 2 becomes installation 3 and is listed by its number, between 1 and 5, not at the end.
    QCOMPARE(page.Installations()->itemText(1), QStringLiteral("  3   ") + p.h.T(InstallationTypeText(1)));
    ProtocolPage small(p.h.Ctx(), ModelFamily::Toka2700);
    QCOMPARE(small.Installations()->count(), 1);
    QCOMPARE(small.Folder()->text(), ToQString(PathText(p.h.Ctx().paths.ProtocolFolder(8))));
}

void ProtocolPageTest::dayListAndShowAll() {
    Plant p(3);
    const fs::path folder = p.h.Ctx().paths.ProtocolFolder(5);
    // Another day's protocol whose time part reads like the chosen date.
    std::ofstream(folder / "E5_011226_121226.XLS") << "x";
    // The extension is in small letters on purpose for "Zeige Alle", which must list the file all
    // the same.
    std::ofstream(folder / "E5_111226_090000.xls") << "x";
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    QCOMPARE(page.Folder()->text(), ToQString(PathText(folder)));
    page.Date()->setDate(QDate(2026, 12, 12));
    QCOMPARE(Items(page.Files()), QStringList{QString::fromStdString(p.protocol.filename().string())});
    QCOMPARE(page.Count()->text(), QStringLiteral("Anzahl Protokolle: 1"));
    // isHidden is asked instead of isVisible because this page is never shown, and isVisible would
    // be false for its children in both cases.
    QVERIFY(page.NoneFound()->isHidden());

    page.Date()->setDate(QDate(2026, 12, 13));
    QCOMPARE(page.Files()->count(), 0);
    QVERIFY(!page.NoneFound()->isHidden());
    QCOMPARE(page.Count()->text(), QStringLiteral("Anzahl Protokolle: 0"));

    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    // The latest day comes first: 12.12., then 11.12., then 1.12.
    QCOMPARE(Items(page.Files()),
             (QStringList{QStringLiteral("E5_121226_101500.XLS"), QStringLiteral("E5_111226_090000.xls"),
                          QStringLiteral("E5_011226_121226.XLS")}));
    QVERIFY(page.NoneFound()->isHidden());
    // The files are listed but none is chosen, so there is nothing to open yet.
    QVERIFY(!page.OpenButton()->isEnabled());
}

void ProtocolPageTest::openShowsGridAndRedisplays() {
    Plant p(23);
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    page.Grid()->setValue(1);
    page.Grid()->setValue(5);  // no file shown: nothing happens
    QVERIFY(page.Text()->toPlainText().isEmpty());
    ChooseFile(page, 0);
    QVERIFY(page.OpenButton()->isEnabled());
    QVERIFY(!page.PrintButton()->isEnabled());
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    QVERIFY(page.FileLoaded());
    QVERIFY(page.PrintButton()->isEnabled() && page.GraphButton()->isEnabled());
    // The protocol is still open in the recorder: the lines written so far.
    QCOMPARE(Minutes(page.Text()), (QStringList{"1", "6", "11", "16", "21", "23"}));

    page.Grid()->setValue(10);
    // The new grid is applied a little later through the event loop, so the comparison is repeated
    // until it holds.
    QTRY_COMPARE(Minutes(page.Text()), (QStringList{"1", "11", "21", "23"}));

    // More lines arrive; opening again shows them.
    StatusRecord s = p.h.Ctx().Record(4).status.Load();
    for (int m = 24; m <= 31; ++m) {
        s.stepMinutes = static_cast<std::uint8_t>(1 + m % 2);
        p.h.SetStatus(4, s);
        p.prot.Tick(4);
    }
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    QCOMPARE(Minutes(page.Text()), (QStringList{"1", "11", "21", "31"}));

    // A new date empties the text and the choice.
    page.Date()->setDate(QDate(2026, 12, 11));
    QVERIFY(page.Text()->toPlainText().isEmpty());
    QVERIFY(!page.FileLoaded() && !page.PrintButton()->isEnabled());
}

void ProtocolPageTest::labHandOff() {
    Plant p(3);
    const DataPaths& paths = p.h.Ctx().paths;
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    ChooseFile(page, 0);
    // The path is handed over when the file is chosen; the protocol has not been opened at this
    // point.
    std::ifstream in(paths.LabRoot() / "LabviewFile", std::ios::binary);
    const std::string handed{std::istreambuf_iterator<char>(in), {}};
    QCOMPARE(QString::fromStdString(handed), QString::fromStdString(p.protocol.string()));
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);

    std::vector<fs::path> started;
    ProtocolPage::SetStarterForTests([&started](const fs::path& program) {
        started.push_back(program);
        return true;
    });
    QTest::mouseClick(page.GraphButton(), Qt::LeftButton);
    const auto told = p.h.plant.op.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    QCOMPARE(told[0].text,
             "Das Programm " + (paths.LabRoot() / "TOSMAN.EXE").string() + "  existiert nicht !");
    QVERIFY(started.empty());
    // A file of that name is enough, since the starter above does not run it. The same click that
    // gave a message now leads to a start.
    std::ofstream(paths.LabRoot() / "TOSMAN.EXE") << "x";
    QTest::mouseClick(page.GraphButton(), Qt::LeftButton);
    QCOMPARE(started.size(), std::size_t{1});
    // Once this file exists, the click must not start the program a second time: the count stays
    // at 1.
    std::ofstream(paths.LabOpenFile()) << "";
    QTest::mouseClick(page.GraphButton(), Qt::LeftButton);
    QCOMPARE(started.size(), std::size_t{1});
    ProtocolPage::SetStarterForTests({});
}

void ProtocolPageTest::printThroughTheDialog() {
    Plant p(12);
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    ChooseFile(page, 0);
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    const fs::path pdf = p.h.plant.dir.Path() / "page.pdf";
    int dialogs = 0;
    // Answers the dialogs the page opens. A dialog of another kind is rejected and not counted, so
    // the count of 1 proves that it was the print dialog.
    p.h.dialogHook = [&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        if (!dialog)
            return int{QDialog::Rejected};
        ++dialogs;
        // The printer is turned to a PDF file before the dialog is accepted, so the test needs no
        // real printer and can read the pages afterwards.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
        return int{QDialog::Accepted};
    };
    QTest::mouseClick(page.PrintButton(), Qt::LeftButton);
    QCOMPARE(dialogs, 1);
    QVERIFY(fs::exists(pdf));
    QVERIFY(fs::file_size(p.h.Ctx().paths.Status() / "LASTPAGESETUP") == 84);
    QProcess text;
    // The external program pdftotext must be installed; without it waitForFinished returns false
    // and the test fails. The dash sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    QVERIFY(QString::fromLatin1(text.readAllStandardOutput()).contains(QStringLiteral("Seite 1 von 1")));
    QVERIFY(p.h.plant.op.Messages().empty());
}

void ProtocolPageTest::searchNarrowsTheList() {
    Plant p(3);
    const fs::path folder = p.h.Ctx().paths.ProtocolFolder(5);
    std::ofstream(folder / "E5_111226_090000.XLS") << "x";
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    // The search works on the list being shown, so both days must be in it first; otherwise the
    // narrowing to 11.12. would prove nothing.
    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    QCOMPARE(page.Files()->count(), 2);
    ChooseFile(page, 0);
    QVERIFY(page.ReportButton()->isEnabled());
    // The small e must find names beginning with E5: upper and lower case count as the same.
    page.Search()->setText(QStringLiteral("e5_1112"));
    QCOMPARE(Items(page.Files()), QStringList{QStringLiteral("E5_111226_090000.XLS")});
    QCOMPARE(page.Count()->text(), QStringLiteral("Anzahl Protokolle: 1"));
    QVERIFY(!page.ReportButton()->isEnabled());  // the choice went with the list
    page.Search()->setText(QStringLiteral("nichts"));
    QCOMPARE(page.Files()->count(), 0);
    QVERIFY(!page.NoneFound()->isHidden());
    page.Search()->clear();
    // An empty search brings the full list back without another press of "Zeige Alle".
    QCOMPARE(page.Files()->count(), 2);
}

// Choosing another file clears what is shown: "Drucken" and a new grid never take a protocol that
// was not opened.
void ProtocolPageTest::printAndGridActOnTheShownProtocol() {
    Plant p(12);
    const fs::path other = p.h.Ctx().paths.ProtocolFolder(5) / "E5_121226_080000.XLS";
    // The same content under an earlier time gives a second file for the day. It is listed after
    // the one from 10:15, as the later time comes first.
    fs::copy_file(p.protocol, other);
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    QCOMPARE(Items(page.Files()), (QStringList{QString::fromStdString(p.protocol.filename().string()),
                                               QString::fromStdString(other.filename().string())}));
    ChooseFile(page, 0);
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    QVERIFY(page.FileLoaded() && page.PrintButton()->isEnabled());

    ChooseFile(page, 1);
    QVERIFY(!page.FileLoaded());
    QVERIFY(!page.PrintButton()->isEnabled() && !page.GraphButton()->isEnabled());
    QVERIFY(page.OpenButton()->isEnabled());
    QVERIFY(page.Text()->toPlainText().isEmpty());
    page.Grid()->setValue(1);
    // A fixed wait is needed here: the text must stay empty, and a macro that stops at the first
    // success would return before the queued redisplay had run.
    QTest::qWait(50);  // the grid's redisplay is queued
    QVERIFY(page.Text()->toPlainText().isEmpty());

    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    // The grid set to 1 while nothing was shown is used now, so all twelve lines appear; a grid of
    // 5 would give 1, 6, 11 and 12.
    QCOMPARE(Minutes(page.Text()).size(), 12);
    QVERIFY(page.FileLoaded() && page.PrintButton()->isEnabled());
}

void ProtocolPageTest::printWithoutDataLinesSaysSo() {
    Plant p(0);
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    ChooseFile(page, 0);
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    // A protocol with its head alone still counts as loaded; the missing data lines are noticed at
    // printing, before a dialog opens.
    QVERIFY(page.FileLoaded());
    int dialogs = 0;
    p.h.dialogHook = [&](QDialog&) {
        ++dialogs;
        return int{QDialog::Rejected};
    };
    QTest::mouseClick(page.PrintButton(), Qt::LeftButton);
    QCOMPARE(dialogs, 0);  // no printer is asked for
    const auto told = p.h.plant.op.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    QCOMPARE(told[0].text, std::string("Das Protokoll hat keine Datenzeilen: es gibt nichts zu drucken."));
}

// The database is asked on a thread of its own once the typing pauses: while it holds a search the
// window goes on, and the answer to an older text never replaces that of a newer one.
void ProtocolPageTest::databaseSearchNeverBlocksTheWindow() {
    Plant p(3);
    const fs::path folder = p.h.Ctx().paths.ProtocolFolder(5);
    const std::string older = "E5_111226_090000.XLS";
    std::ofstream(folder / older) << "x";
    // Declared before the page, so it outlives the page that is given its address through the
    // context.
    SlowDatabase db;
    db.Hold("4711");
    db.Find("4711", older);
    db.Find("0815", p.protocol.filename().string());
    // Both the switch and the database must be in the context before the page searches; together
    // they make it ask the database.
    p.h.Ctx().databaseWrite = true;
    p.h.Ctx().databaseAdmin = &db;
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    QCOMPARE(page.Files()->count(), 2);
    // Collects the rows as they are added. The final list alone could not show that the older
    // answer had appeared for a moment and been replaced. It is connected after "Zeige Alle", so
    // the first filling is not recorded.
    QStringList shown;
    connect(page.Files()->model(), &QAbstractItemModel::rowsInserted, &page,
            [&](const QModelIndex&, int first, int last) {
                for (int k = first; k <= last; ++k)
                    shown << page.Files()->item(k)->text();
            });

    QTest::keyClicks(page.Search(), QStringLiteral("4711"));
    QTRY_VERIFY(db.Holding());
    // The window answers while the database holds the search.
    bool timerRan = false;
    // A timer of 0 ms runs when the event loop is next free. It must fire while the search is
    // still held, which the check after it confirms.
    QTimer::singleShot(0, &page, [&] { timerRan = true; });
    QTRY_VERIFY(timerRan);
    QVERIFY(db.Holding());
    QCOMPARE(db.Asked(), std::vector<std::string>{"4711"});  // one search for the typing, not one a key

    // A newer text while the older search is held: the older answer, coming first, is dropped.
    page.Search()->setText(QStringLiteral("0815"));
    // The release comes after the newer text is set, so the answer to 4711 arrives when it is
    // already out of date.
    db.Release();
    QTRY_COMPARE(Items(page.Files()), QStringList{QString::fromStdString(p.protocol.filename().string())});
    QCOMPARE(db.Asked(), (std::vector<std::string>{"4711", "0815"}));
    QVERIFY(!shown.contains(QString::fromStdString(older)));  // the older answer was dropped
    // Had the hold run out by itself, the checks above would not have tested a database that was
    // still waiting.
    QVERIFY(!db.GaveUp());
    QVERIFY(p.h.plant.op.Messages().empty());
    // The database is destroyed before the plant, so the context must not keep its address.
    p.h.Ctx().databaseAdmin = nullptr;
}

void ProtocolPageTest::unreachableDatabaseToldOnce() {
    Plant p(3);
    SlowDatabase db;
    db.SetDown();
    p.h.Ctx().databaseWrite = true;
    p.h.Ctx().databaseAdmin = &db;
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    // The loop waits for one search per text before setting the next, because texts following
    // quickly would be joined into one search. The three texts all occur in the name of the one
    // protocol, E5_121226_101500.XLS, so it stays listed.
    for (const char* text : {"1", "12", "121"}) {
        const std::size_t before = db.Asked().size();
        page.Search()->setText(QString::fromLatin1(text));
        QTRY_VERIFY(db.Asked().size() == before + 1);
        // The file names are searched meanwhile.
        QTRY_COMPARE(page.Files()->count(), 1);
        QTRY_VERIFY(page.Search()->toolTip().contains(QStringLiteral("connection refused")));
    }
    const auto told = p.h.plant.op.Messages();
    // Three searches failed but the operator is told once; the tooltip of the search field carries
    // the error as well.
    QCOMPARE(told.size(), std::size_t{1});
    QVERIFY(told[0].text.find("connection refused") != std::string::npos);
    p.h.Ctx().databaseAdmin = nullptr;
}

void ProtocolPageTest::reportToAChosenPdf() {
    Plant p(12);
    std::ofstream(CriteriaFilePath(p.h.Ctx().paths)) << "4 70 5\n";
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    // Choosing the file is enough for a report; unlike printing, it does not need the protocol
    // opened first.
    ChooseFile(page, 0);
    const fs::path pdf = p.h.plant.dir.Path() / "report.pdf";
    // Answers the question whether the report goes to a PDF file or the printer. The file dialog
    // handled by the hook comes after this answer.
    p.h.answer = true;  // as a PDF file
    p.h.dialogHook = [&](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        if (!dialog)
            return int{QDialog::Rejected};
        dialog->selectFile(QString::fromStdString(pdf.string()));
        return int{QDialog::Accepted};
    };
    QTest::mouseClick(page.ReportButton(), Qt::LeftButton);
    QVERIFY(fs::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    // Read as UTF-8 because the word looked for below contains an umlaut.
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(shown.contains(QStringLiteral("erfüllt")), qPrintable(shown));
    // Judged against the plant's criteria file, not against none.
    QVERIFY2(!shown.contains(QStringLiteral("keine Kriterien")), qPrintable(shown));
    QCOMPARE(p.h.boxes.size(), std::size_t{1});  // the PDF-or-printer question only
    QVERIFY(p.h.plant.op.Messages().empty());
}

void ProtocolPageTest::unreadableProtocolIsTold() {
    Plant p(3);
    ProtocolPage page(p.h.Ctx(), ModelFamily::Toka4700);
    ChooseInstallation(page, 1);
    page.Date()->setDate(QDate(2026, 12, 12));
    ChooseFile(page, 0);
    // The file vanishes after it was listed and chosen, so the page meets the failure when
    // opening. The folder in its place exists under the same name but cannot be read as a file.
    fs::remove(p.protocol);
    fs::create_directory(p.protocol);  // a folder where the protocol was
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    const auto told = p.h.plant.op.Messages();
    QCOMPARE(told.size(), std::size_t{1});
    QCOMPARE(told[0].text, std::string("Kann Protokoll-Datei nicht öffnen !"));
    QVERIFY(!page.FileLoaded());

    // A protocol beyond the size the page shows is refused the same way.
    fs::remove(p.protocol);
    std::ofstream(p.protocol) << "x";
    // One byte above the limit is the smallest size that must be refused. resize_file sets the
    // length without the test having to write that much.
    fs::resize_file(p.protocol, kMaxShownProtocolBytes + 1);
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    // Messages add up over the test: one for the folder and one for the size.
    QCOMPARE(p.h.plant.op.Messages().size(), std::size_t{2});
    QVERIFY(!page.FileLoaded());
}

// Ports 34500.. of this test's own range.
void ProtocolPageTest::protocolRecordedAgainstTheSimulator() {
    test::SimEnginePlant plant(34500, "1 4700 direct program=1", 60, true);  // a program minute a second
    QVERIFY2(plant.Ready(), plant.error.c_str());
    CreateFolderTree(plant.ctx.paths);
    // Counts the data lines written so far, without the five lines of the head. It gives 0 while
    // no protocol is open or readable, so it can be polled from the start.
    auto dataLines = [&plant] {
        const fs::path open = plant.recorder->OpenProtocolPath(0);
        ProtocolFileLines file;
        return !open.empty() && ReadProtocolFile(open, file) ? static_cast<int>(file.lines.size()) - 5 : 0;
    };
    // Seven program minutes take at least seven seconds at this speed, more than the macro's
    // default wait, so a longer limit is given.
    QTRY_VERIFY_WITH_TIMEOUT(dataLines() >= 7, 30000);
    const fs::path protocol = plant.recorder->OpenProtocolPath(0);

    ProtocolPage page(plant.ctx, ModelFamily::Toka4700);
    page.Date()->setDate(QDate(2026, 12, 12));  // the test clock names the protocol
    QCOMPARE(Items(page.Files()), QStringList{QString::fromStdString(protocol.filename().string())});
    ChooseFile(page, 0);
    QTest::mouseClick(page.OpenButton(), Qt::LeftButton);
    const QStringList grid5 = Minutes(page.Text());
    // The recorder goes on writing, so lower limits are checked, not exact counts. Seven lines
    // already give three entries with the grid of 5: 1, 6 and the last line, 7.
    QVERIFY(grid5.size() >= 3);
    QCOMPARE(grid5.front(), QStringLiteral("1"));
    QCOMPARE(grid5[1], QStringLiteral("6"));
    page.Grid()->setValue(1);
    QTRY_VERIFY(Minutes(page.Text()).size() >= 7);
    const QStringList grid1 = Minutes(page.Text());
    // With a grid of 1, entry k must be minute k + 1: no minute is missing and none is doubled.
    for (qsizetype k = 0; k < grid1.size(); ++k)
        QCOMPARE(grid1[k], QString::number(k + 1));
    QVERIFY(plant.t.op.Messages().empty());
}

void ProtocolPageTest::sealMarkBesideEachFile() {
    GuiHarness h;
    h.Configure(0, 0);
    const fs::path folder = h.Ctx().paths.ProtocolFolder(1);
    fs::create_directories(folder);
    const QString intact = QStringLiteral("E1_121226_100000.XLS");
    const QString changed = QStringLiteral("E1_121226_110000.XLS");
    const QString unsealed = QStringLiteral("E1_121226_120000.XLS");
    // Its writer was killed (no close record) and no batch goes on in it: the end may be cut off.
    const QString unfinished = QStringLiteral("E1_121226_130000.XLS");
    const AppendOpener open = SealingOpener(KeyFilePath(h.Ctx().paths.Cfg()), {});
    for (const QString& name : {intact, changed, unfinished}) {
        // The file object lives for one turn of the loop. Its end closes the protocol and
        // completes the seal before the contents are altered below.
        auto file = open(folder / name.toStdString());
        QVERIFY(file && file->Append("Kopf\r\n") && file->Append("   1\t72.5\r\n"));
    }
    std::string text = test::ReadFileBytes(folder / changed.toStdString());
    // Turns 72.5 into 92.5. The length stays the same, so the change can be told by the content
    // alone. It is in the second line, which the expected text names.
    text[text.find("72.5")] = '9';
    test::WriteFileBytes(folder / changed.toStdString(), text);
    // Written directly and not through the opener, so no seal is made for it.
    test::WriteFileBytes(folder / unsealed.toStdString(), "Kopf\r\n");
    const fs::path unfinishedSeal = SealPath(folder / unfinished.toStdString());
    // Keeps the first two records of the seal and cuts off the rest, as if the writer had stopped
    // before closing. The protocol itself is left untouched.
    test::WriteFileBytes(unfinishedSeal, test::ReadFileBytes(unfinishedSeal).substr(0, 2 * kSealRecordSize));

    ProtocolPage page(h.Ctx(), ModelFamily::Toka4700);
    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    QCOMPARE(page.Files()->count(), 4);
    const struct {
        QString name;
        ProtocolVerdictState state;
        QString says;
    } expected[] = {
        {intact, ProtocolVerdictState::Intact, QStringLiteral("Siegel: unverändert, abgeschlossen")},
        {changed, ProtocolVerdictState::Changed, QStringLiteral("Siegel: VERÄNDERT ab Zeile 2")},
        {unsealed, ProtocolVerdictState::NotSealed, QStringLiteral("nicht versiegelt")},
        {unfinished, ProtocolVerdictState::Unfinished,
         QStringLiteral("Siegel: nicht abgeschlossen, das Ende kann fehlen (ab Zeile 3)")}};
    for (const auto& e : expected) {
        // Items are found by name, so the test does not depend on their order in the list.
        const auto items = page.Files()->findItems(e.name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        // The seals are checked off the window's thread; each mark is filled in when it is known.
        QTRY_COMPARE(items[0]->data(ProtocolPage::kSealRole).toInt(), static_cast<int>(e.state));
        QCOMPARE(items[0]->toolTip(), e.says);
        // The accessible description repeats the tooltip, so a screen reader gives the verdict
        // that the icon shows to the eye.
        QCOMPARE(items[0]->data(Qt::AccessibleDescriptionRole).toString(), e.says);
        QVERIFY(!items[0]->icon().isNull());
    }
}

QTEST_MAIN(ProtocolPageTest)
#include "ProtocolPageTest.moc"
