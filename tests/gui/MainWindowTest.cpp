// The main window: selector, sheet buttons, ending the program, the live values it shows.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <thread>

#include "gui/ShownTextLabel.h"
#include "programs/gui/ProgramPage.h"
#include "programs/gui/TransferDialog.h"
#include "protocols/gui/TrendGraph.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/NumberDisplay.h"
#include "shell/gui/PageSheet.h"
#include "shell/gui/TerminationWatch.h"
#include "support/GuiHarness.h"
#include "texts/ContextTexts.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/OverviewTexts.h"
#include "texts/StepFunctionTexts.h"
#include "texts/TabTexts.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

// Builds a MainWindow on a GuiHarness and checks what it shows and how it ends. Installations are
// configured before the window is built; afterwards the tests act through clicks, status records
// and the marks of h.events, which the window takes up in its event loop, so such results are
// polled with QTRY. The harness answers questions with h.answer and records the message boxes in
// h.boxes, while h.dialogHook stands in for the user of a dialog. Ending has a fixed order:
// stopAll is set first, and the window finishes when all threads have ended or the end timer runs
// out.
Q_DECLARE_METATYPE(QList<int>)

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void selectorTexts();
    void selectorChangeSelectsInstallation();
    void sheetButtonsEnabledByModel_data();
    void sheetButtonsEnabledByModel();
    void sheetButtonLightsItsSheet();
    void tabsWithoutAPageAreNotShown();
    void endAnsweredNoKeepsRunning();
    void endAnsweredYesEndsByTimerAndWritesLastStatus();
    void endAfterAllThreadsEndedNeedsNoTimer();
    void closingTheWindowAsksLikeEnde();
    void terminationFlagEndsWithoutQuestion();
    void liveValuesInDisplaysAndOverview();
    void neverAnsweredInstallationShowsZeros();
    void graphMenuSwitchesTemperatureUnit();
    void aboutBox();
    void programPageOpensTheTransferDialog();
};

// Configure takes an index from 0, the selector shows the number from 1: index 2 reads as 3. A
// one-digit number is led by two blanks, a two-digit one by none, and three blanks follow either.
// Installations that are not configured get no entry.
void MainWindowTest::selectorTexts() {
    GuiHarness h;
    h.Configure(2, 0);    // installation 3
    h.Configure(11, 9);   // installation 12
    h.Configure(23, 17);  // installation 24
    MainWindow w(h.Ctx(), h.events);
    QComboBox* s = w.Selector();
    QCOMPARE(s->count(), 3);
    QCOMPARE(s->itemText(0), QStringLiteral("  3   ") + h.T(InstallationTypeText(0)));
    QCOMPARE(s->itemText(1), QStringLiteral("12   ") + h.T(InstallationTypeText(9)));
    QCOMPARE(s->itemText(2), QStringLiteral("24   ") + h.T(InstallationTypeText(17)));
}

void MainWindowTest::selectorChangeSelectsInstallation() {
    GuiHarness h;
    h.Configure(0, 1);
    h.Configure(11, 9);
    // Set before the window is built, so the unit label has to take it from the context and not
    // from a menu choice.
    h.Ctx().temperatureUnit = 1;
    MainWindow w(h.Ctx(), h.events);
    QCOMPARE(h.Ctx().selectedInstallation.load(), 0);
    // Entry 1 stands for installation index 11: the selection is the installation's index, not the
    // position in the list.
    w.Selector()->setCurrentIndex(1);
    QCOMPARE(h.Ctx().selectedInstallation.load(), 11);
    QCOMPARE(w.UnitLabel()->text(), h.T(ContextText::Fahrenheit));
}

void MainWindowTest::sheetButtonsEnabledByModel_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("b4700");
    QTest::addColumn<bool>("klima");
    QTest::addColumn<bool>("b2700");
    // The rows include the first and last type used for each model here: 0 and 7 enable button 1,
    // 8 and 15 button 2, 16 and 23 button 3.
    QTest::newRow("none") << QList<int>{} << false << false << false;
    QTest::newRow("4700 only") << QList<int>{0, 7} << true << false << false;
    QTest::newRow("klima only") << QList<int>{8} << false << true << false;
    QTest::newRow("no 2700") << QList<int>{3, 15} << true << true << false;
    QTest::newRow("2700 edge") << QList<int>{23} << false << false << true;
    QTest::newRow("all") << QList<int>{0, 8, 16} << true << true << true;
}

void MainWindowTest::sheetButtonsEnabledByModel() {
    QFETCH(QList<int>, types);
    QFETCH(bool, b4700);
    QFETCH(bool, klima);
    QFETCH(bool, b2700);
    GuiHarness h;
    // The installations lie three apart, at indexes 0, 3 and 6, so the window has to find them
    // among unconfigured ones.
    for (int k = 0; k < types.size(); ++k)
        h.Configure(k * 3, types[k]);
    MainWindow w(h.Ctx(), h.events);
    QCOMPARE(w.SheetButton(1)->isEnabled(), b4700);
    QCOMPARE(w.SheetButton(2)->isEnabled(), klima);
    QCOMPARE(w.SheetButton(3)->isEnabled(), b2700);
    // The system sheet depends on no model and can be opened even with nothing configured.
    QVERIFY(w.SheetButton(4)->isEnabled());
}

void MainWindowTest::sheetButtonLightsItsSheet() {
    GuiHarness h;
    // Type 16 enables button 3; a disabled button would ignore the click below.
    h.Configure(0, 16);
    MainWindow w(h.Ctx(), h.events);
    w.show();
    // The window starts on the system sheet, for which the current family is -1.
    QCOMPARE(w.CurrentFamily(), -1);
    QVERIFY(w.Sheet(4)->isVisible());
    QCOMPARE(w.SheetButton(4)->palette().color(QPalette::Button), MainWindow::kLitButton);
    QTest::mouseClick(w.SheetButton(3), Qt::LeftButton);
    QCOMPARE(w.CurrentFamily(), 3);
    QVERIFY(w.Sheet(3)->isVisible());
    QVERIFY(!w.Sheet(4)->isVisible());
    QCOMPARE(w.SheetButton(3)->palette().color(QPalette::Button), MainWindow::kLitButton);
    // Exactly one button is lit at a time, so the one left must fall back to the unlit colour.
    QCOMPARE(w.SheetButton(4)->palette().color(QPalette::Button), MainWindow::kUnlitButton);
}

// A tab is shown only with a page behind it: the language file's names of the unused tabs stay
// unused.
void MainWindowTest::tabsWithoutAPageAreNotShown() {
    GuiHarness h;
    h.Configure(0, 0);
    h.Configure(1, 8);
    h.Configure(2, 16);
    MainWindow w(h.Ctx(), h.events);
    struct Sheet {
        int sheet;
        int pages;
        QList<TabText> unused;  // tab texts without a page
    };
    // Gives the two spare tab texts as they are named for that model sheet, since each sheet has
    // its own set in the language file.
    auto spare = [](int sheet) {
        return QList<TabText>{ModelSheetTab(sheet, TabText::SpareTab6),
                              ModelSheetTab(sheet, TabText::SpareTab7)};
    };
    for (const Sheet& c :
         {Sheet{1, 6, spare(1)}, Sheet{2, 6, spare(2)}, Sheet{3, 6, spare(3)}, Sheet{4, 4, {}}}) {
        // The counts equal the rows PageTable() has for the sheet, so a page added there needs its
        // number changed here as well.
        QCOMPARE(w.Sheet(c.sheet)->count(), c.pages);
        for (int k = 0; k < c.pages; ++k) {
            // Each shown tab is compared with each unused text. Sheet 4 has an empty list, so only
            // its page count is checked.
            for (TabText entry : c.unused)
                QVERIFY2(w.Sheet(c.sheet)->tabText(k) != h.T(entry), qPrintable(h.T(entry)));
        }
    }
    // The language file keeps naming them.
    QCOMPARE(h.T(TabText::SpareTab6), QStringLiteral("Sheet 1 Tab 6"));
}

void MainWindowTest::endAnsweredNoKeepsRunning() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    h.answer = false;
    QTest::mouseClick(w.EndButton(), Qt::LeftButton);
    QCOMPARE(h.boxes.size(), std::size_t{1});
    QCOMPARE(h.boxes[0].caption, QStringLiteral("F R A G E"));
    QCOMPARE(h.boxes[0].text, QStringLiteral("Sind Sie sicher, dass Sie das Programm beenden wollen ?"));
    QCOMPARE(w.EndButton()->text(), QStringLiteral("ENDE"));
    QVERIFY(h.boxes[0].question);
    QVERIFY(w.EndButton()->isEnabled());
    // Answering no must not touch the links: stopAll stays 0 and the button can be pressed again.
    QCOMPARE(h.Ctx().linkControl.stopAll.load(), 0);
    // Waits 300 ms beyond the end timer, so a timer started in spite of the "no" would have
    // finished the window by now.
    QTest::qWait(MainWindow::kEndTimerMs + 300);
    QVERIFY(!w.Finished());
    QVERIFY(w.isVisible());
}

void MainWindowTest::endAnsweredYesEndsByTimerAndWritesLastStatus() {
    GuiHarness h;
    h.Configure(4, 2);
    h.Ctx().selectedInstallation = 4;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    // A unit other than the default 0, so that the value read back from the file proves it was
    // written.
    w.SetTemperatureUnit(1);
    const auto file = h.Ctx().paths.LastStatusFile();
    // The file must be absent at first; otherwise finding it later would not show that the ending
    // wrote it.
    QVERIFY(!std::filesystem::exists(file));
    h.answer = true;
    QTest::mouseClick(w.EndButton(), Qt::LeftButton);
    // The yes only asks the links to stop. The window stays open, with its button disabled against
    // a second question, until they have ended or the timer runs out.
    QCOMPARE(h.Ctx().linkControl.stopAll.load(), 1);
    QVERIFY(!w.EndButton()->isEnabled());
    QVERIFY(!w.Finished());
    // No link reports the end: the 3-second timer ends the program.
    QTRY_VERIFY_WITH_TIMEOUT(w.Finished(), MainWindow::kEndTimerMs + 2000);
    QVERIFY(!w.isVisible());
    // The question was recorded first, so the timer's message is the last box.
    QCOMPARE(h.boxes.back().text, QStringLiteral("Programm Ende mit Timer !"));
    QCOMPARE(h.boxes.back().caption, QString());
    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(std::filesystem::file_size(file), std::uintmax_t{kLastStatusSize});
    // Reads the file back as one raw block and asks LastStatus for the fields, so the test does
    // not repeat the byte layout.
    LastStatus read;
    std::array<std::uint8_t, kLastStatusSize> bytes{};
    QVERIFY(h.Ctx().BlockFiles().Load(bytes, file, ErrorText::CannotReadFile));
    read.Bytes() = bytes;
    QCOMPARE(read.TemperatureUnit(), 1);
    // The index is stored, not the number shown: 4 stands for installation 5.
    QCOMPARE(read.SelectedInstallation(), 4);
}

void MainWindowTest::endAfterAllThreadsEndedNeedsNoTimer() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    h.answer = true;
    QTest::mouseClick(w.EndButton(), Qt::LeftButton);
    h.events.AllThreadsEnded();  // as the supervisor does from its own thread
    // One second is shorter than the end timer, so finishing in time can only come from the
    // threads' report.
    QTRY_VERIFY_WITH_TIMEOUT(w.Finished(), 1000);
    QCOMPARE(h.boxes.size(), std::size_t{1});  // only the question, no timer message
    QVERIFY(std::filesystem::exists(h.Ctx().paths.LastStatusFile()));
}

void MainWindowTest::closingTheWindowAsksLikeEnde() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    h.answer = false;
    // close() returns false when the window refuses the close event, which it does on the answer
    // no.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(h.boxes.size(), std::size_t{1});
    // The same question as on the ENDE button; one box shows that it is asked once for a close.
    QCOMPARE(h.boxes[0].text, h.T(MainText::QuitQuestion));
}

void MainWindowTest::terminationFlagEndsWithoutQuestion() {
    GuiHarness h;
    // Declared before the watch that reads it, so the flag outlives the watch.
    std::atomic<bool> terminate{false};
    MainWindow w(h.Ctx(), h.events);
    TerminationWatch watch(terminate);
    // The watch only signals that the flag was raised; the ending itself is left to the window.
    connect(&watch, &TerminationWatch::Terminated, &w, &MainWindow::RequestOrderlyEnd);
    w.show();
    terminate = true;
    // Waits for the stop request before reporting the threads' end, the order in which it happens
    // in the running program.
    QTRY_COMPARE_WITH_TIMEOUT(h.Ctx().linkControl.stopAll.load(), 1, 1000);
    h.events.AllThreadsEnded();
    QTRY_VERIFY_WITH_TIMEOUT(w.Finished(), 1000);
    // The ending state of ModalRunner is reached through a static call and belongs to no window,
    // so it is reset by hand for the tests that follow. It stands before the last checks because a
    // failing QVERIFY leaves the function at once.
    ModalRunner::ResetEnding();
    QVERIFY(h.boxes.empty());
    QVERIFY(std::filesystem::exists(h.Ctx().paths.LastStatusFile()));
}

void MainWindowTest::liveValuesInDisplaysAndOverview() {
    GuiHarness h;
    h.Configure(1, 0);
    h.Configure(2, 0);
    h.Ctx().selectedInstallation = 2;
    MainWindow w(h.Ctx(), h.events);
    StatusRecord s;
    // Temperatures come in hundredths and humidity in tenths: 2345 shows as 23.45, -1250 as -12.50
    // and 655 as 65.5. The second display takes analogValue[2], not [1].
    s.analogValue[0] = 2345;
    s.analogValue[2] = -1250;
    s.humidity = 655;
    s.stepHours = 1;
    s.stepMinutes = 5;
    s.stepSeconds = 9;
    s.waitHours = 12;
    s.waitMinutes = 0;
    s.waitSeconds = 59;
    s.programNumber = 7;
    s.stepNumber = 3;
    s.deltaT = 20;
    s.chamberSetpoint = 8000;
    s.coreSetpoint = -150;
    s.humiditySetpoint = 455;
    // Batch and product number share row 7 of the overview: the batch stands in column 1, the
    // product in column 2.
    s.batchNumber = -1;
    s.productNumber = 4711;
    // The values 4 to 6 are shown in tenths, unlike values 0 and 2: 1234 becomes 123.4.
    s.analogValue[4] = 1234;
    s.analogValue[5] = -5;
    s.analogValue[6] = 0;
    h.SetStatus(2, s);
    h.SetStatus(1, StatusRecord{});  // the other installation must not show
    // As the channel and supervisor threads do: only marks, from another thread.
    std::thread([&h] {
        // Many marks for one installation before the window can react: they must neither block the
        // sender nor change the result.
        for (int k = 0; k < 1000; ++k)
            h.events.OverviewChanged(2);
        h.events.SecondElapsed();
    }).join();
    // The thread has been joined, so the marks are set before this wait runs the event loop that
    // takes them up.
    QTRY_COMPARE(w.Display(0)->ValueText(), QStringLiteral("23.45"));
    QCOMPARE(w.Display(1)->ValueText(), QStringLiteral("-12.50"));
    QCOMPARE(w.Display(2)->ValueText(), QStringLiteral("65.5"));
    // Hours are padded to three places, minutes and seconds to two digits: 1, 5, 9 gives two
    // blanks and 1:05:09.
    QCOMPARE(w.Display(3)->ValueText(), QStringLiteral("  1:05:09"));
    QCOMPARE(w.Display(4)->ValueText(), QStringLiteral(" 12:00:59"));
    QCOMPARE(w.Display(0)->BarColour(), QColor(255, 0, 0));
    QCOMPARE(w.Display(1)->BarColour(), QColor(0, 255, 0));
    QCOMPARE(w.Display(2)->BarColour(), QColor(0, 0, 255));
    // An invalid colour means the display has no bar; a time has no curve colour to show.
    QVERIFY(!w.Display(3)->BarColour().isValid());
    QTableWidget* o = w.Overview();
    // One text for each row. The setpoint temperatures are padded to six characters, humidity and
    // the last three values to seven; row 2 is left empty and compared on its own below.
    const QStringList expected{"7",       "3",         "",        "20",      " 80.00", " -1.50",
                               "   45.5", "PNr: 4711", "  123.4", "   -0.5", "    0.0"};
    for (int r = 0; r < 11; ++r) {
        if (r == 2)
            continue;  // function name: a language text
        QCOMPARE(o->item(r, 2)->text(), expected[r]);
    }
    QCOMPARE(o->item(2, 2)->text(), h.T(kToka4700Functions.section, kToka4700Functions.Entry(0, 0)));
    QCOMPARE(o->item(7, 1)->text(), QStringLiteral("BNr: -1"));
    QCOMPARE(o->item(0, 1)->text(), h.T(OverviewText::Program));
    QCOMPARE(o->item(8, 1)->text(), h.T(OverviewText::CatalystTemperature));
    QCOMPARE(w.Graph()->Samples().ShownInstallation(), 2);
}

// No status is set here, so the window formats the untouched record. The zeros must keep the
// number of decimals and the padding of real values.
void MainWindowTest::neverAnsweredInstallationShowsZeros() {
    GuiHarness h;
    h.Configure(0, 0);
    MainWindow w(h.Ctx(), h.events);
    h.events.SecondElapsed();
    QTRY_COMPARE(w.Display(0)->ValueText(), QStringLiteral("0.00"));
    QCOMPARE(w.Display(1)->ValueText(), QStringLiteral("0.00"));
    QCOMPARE(w.Display(2)->ValueText(), QStringLiteral("0.0"));
    QCOMPARE(w.Display(3)->ValueText(), QStringLiteral("  0:00:00"));
    QCOMPARE(w.Display(4)->ValueText(), QStringLiteral("  0:00:00"));
    QCOMPARE(w.Overview()->item(0, 2)->text(), QStringLiteral("0"));
    QCOMPARE(w.Overview()->item(4, 2)->text(), QStringLiteral("  0.00"));
    QCOMPARE(w.Overview()->item(6, 2)->text(), QStringLiteral("    0.0"));
}

void MainWindowTest::graphMenuSwitchesTemperatureUnit() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    w.show();
    QCOMPARE(w.UnitLabel()->text(), h.T(ContextText::Celsius));
    // The limit follows the unit: 250 degrees Celsius are 250 * 9 / 5 + 32 = 482 degrees
    // Fahrenheit.
    QCOMPARE(w.TemperatureLimit(), 250);
    QSignalSpy changed(&w, &MainWindow::TemperatureUnitChanged);
    // Builds a menu hook that picks the action carrying the given command as its data, submenus
    // included. It returns null if there is no such action, which means nothing was chosen.
    auto choose = [](int command) {
        return [command](QMenu& menu) -> QAction* {
            for (QAction* a : menu.findChildren<QAction*>()) {
                if (a->data().toInt() == command)
                    return a;
            }
            return nullptr;
        };
    };
    TrendGraph::SetMenuHook(choose(TrendGraph::kFahrenheit));
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(10, 10), w.Graph()->mapToGlobal(QPoint(10, 10)));
    // sendEvent returns only after the graph has handled the event and the hook has chosen, so the
    // checks need no waiting. The same event object serves for all three choices.
    QCoreApplication::sendEvent(w.Graph(), &right);
    QCOMPARE(h.Ctx().temperatureUnit.load(), 1);
    QCOMPARE(w.TemperatureLimit(), 482);
    QCOMPARE(w.UnitLabel()->text(), h.T(ContextText::Fahrenheit));
    // One choice gives one signal, although unit, limit and label all change.
    QCOMPARE(changed.count(), 1);
    TrendGraph::SetMenuHook(choose(TrendGraph::kCelsius));
    QCoreApplication::sendEvent(w.Graph(), &right);
    QCOMPARE(h.Ctx().temperatureUnit.load(), 0);
    QCOMPARE(w.TemperatureLimit(), 250);
    TrendGraph::SetMenuHook(choose(TrendGraph::kCancel));
    QCoreApplication::sendEvent(w.Graph(), &right);
    QCOMPARE(h.Ctx().temperatureUnit.load(), 0);
    // The hook is static and would otherwise choose for the graphs of later tests, too.
    TrendGraph::SetMenuHook({});
}

void MainWindowTest::aboutBox() {
    GuiHarness h;
    MainWindow w(h.Ctx(), h.events);
    QString caption, text;
    // Reads the dialog while it is open, since it need not exist any more when ShowAbout returns.
    // The label texts are joined, so an additional label with text would fail the comparison.
    h.dialogHook = [&](QDialog& d) {
        caption = d.windowTitle();
        for (auto* label : d.findChildren<QLabel*>())
            text += label->text();
        return 1;
    };
    w.ShowAbout();
    QCOMPARE(caption, QStringLiteral("About Kalvent2"));
    QCOMPARE(text, QStringLiteral("Kalvent2, Version 1.0"));
}

// "Up/Download" on a program page at level 3 opens the one transfer dialog of the window, set to
// the page's installation.
void MainWindowTest::programPageOpensTheTransferDialog() {
    GuiHarness h;
    h.Configure(6, 2);  // installation 7, a Toka 4700
    // Set before the page is used: the button opens the transfer dialog for a user of this level.
    h.Ctx().linkControl.userLevel = 3;
    MainWindow w(h.Ctx(), h.events);
    QDialog* shown = nullptr;
    QStringList labels;
    h.dialogHook = [&](QDialog& d) {
        // The pointer is kept only to be compared with the window's own dialog, which shows that
        // the page did not create a second one.
        shown = &d;
        for (auto* label : d.findChildren<ShownTextLabel*>())
            labels << label->FullText();
        return 0;
    };
    w.show();
    // The program page lies on the sheet of its model, so that sheet must be opened before its
    // button can be clicked.
    QTest::mouseClick(w.SheetButton(1), Qt::LeftButton);
    ProgramPage* page = w.Sheet(1)->ProgramEditor();
    QVERIFY(page->isVisible());
    QTest::mouseClick(page->UpDownButton(), Qt::LeftButton);
    QVERIFY(shown != nullptr);
    QCOMPARE(shown, static_cast<QDialog*>(w.Transfer()));
    // The dialog shows the number from 1, so index 6 has to appear as 7. On failure all labels
    // found are printed.
    QVERIFY2(labels.contains(QStringLiteral("7")), qPrintable(labels.join(u'|')));
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
