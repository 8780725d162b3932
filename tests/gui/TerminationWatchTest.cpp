// A termination signal while a modal box, dialog or menu is open: the box closes as if cancelled
// and the orderly end runs, instead of everything waiting for a click that may never come.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <filesystem>

#include "gui/GuiOperator.h"
#include "gui/ModalRunner.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/TerminationWatch.h"
#include "support/GuiHarness.h"

using namespace kalvent;
using kalvent::test::GuiHarness;

namespace {

// Each case starts with boxes allowed again and no hooks: the real modal loops are the subject.
struct RealBoxes {
    RealBoxes() {
        GuiOperator::SetTestHook({});
        ModalRunner::SetTestHook({});
    }
    ~RealBoxes() { ModalRunner::ResetEnding(); }
};

// Should the watch fail, this closes what is left after a while so the test fails instead of
// hanging; `fired` tells the test that it had to.
struct Rescue {
    bool fired = false;
    explicit Rescue(QObject* context) {
        QTimer::singleShot(5000, context, [this] {
            fired = true;
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
};

}  // namespace

class TerminationWatchTest : public QObject {
    Q_OBJECT
  private slots:
    void signalClosesAnOpenMessageBox();
    void signalClosesAnOpenMenu();
    void afterTheSignalNoBoxOrDialogWaits();
    void signalDuringTheEndQuestionEndsTheWindowInOrder();
};

void TerminationWatchTest::signalClosesAnOpenMessageBox() {
    RealBoxes real;
    std::atomic<bool> flag{false};
    TerminationWatch watch(flag);
    QSignalSpy terminated(&watch, &TerminationWatch::Terminated);
    QObject context;
    Rescue rescue(&context);
    QTimer::singleShot(100, &context, [&] { flag = true; });
    // The start-up note of a missing language file is such a box.
    const bool answer = GuiOperator::Run(
        {QStringLiteral("A T T E N T I O N"), QStringLiteral("note"), MessageIcon::Warning, false});
    QVERIFY(!rescue.fired);
    QVERIFY(!answer);
    QCOMPARE(terminated.count(), 1);
    QVERIFY(watch.Triggered());
}

void TerminationWatchTest::signalClosesAnOpenMenu() {
    RealBoxes real;
    std::atomic<bool> flag{false};
    TerminationWatch watch(flag);
    QObject context;
    Rescue rescue(&context);
    QMenu menu;
    menu.addAction(QStringLiteral("About"));
    QTimer::singleShot(100, &context, [&] { flag = true; });
    QAction* chosen = menu.exec(QPoint(10, 10));
    QVERIFY(!rescue.fired);
    QVERIFY(chosen == nullptr);
}

void TerminationWatchTest::afterTheSignalNoBoxOrDialogWaits() {
    RealBoxes real;
    std::atomic<bool> flag{true};
    TerminationWatch watch(flag);
    QTRY_VERIFY_WITH_TIMEOUT(ModalRunner::Ending(), 1000);
    QObject context;
    Rescue rescue(&context);
    // A question answers No at once, a dialog is rejected at once: nobody is asked any more.
    QVERIFY(
        !GuiOperator::Run({QStringLiteral("F R A G E"), QStringLiteral("?"), MessageIcon::Question, true}));
    QDialog dialog;
    QCOMPARE(ModalRunner::Exec(dialog), int(QDialog::Rejected));
    QVERIFY(!rescue.fired);
}

void TerminationWatchTest::signalDuringTheEndQuestionEndsTheWindowInOrder() {
    GuiHarness h;
    RealBoxes real;
    std::atomic<bool> flag{false};
    MainWindow w(h.Ctx(), h.events);
    TerminationWatch watch(flag);
    connect(&watch, &TerminationWatch::Terminated, &w, &MainWindow::RequestOrderlyEnd);
    w.show();
    QObject context;
    Rescue rescue(&context);
    QTimer::singleShot(100, &context, [&] { flag = true; });
    // "ENDE" opens its question; the signal comes while it waits for Yes or No.
    QTest::mouseClick(w.EndButton(), Qt::LeftButton);
    QVERIFY(!rescue.fired);
    QTRY_COMPARE_WITH_TIMEOUT(h.Ctx().linkControl.stopAll.load(), 1, 1000);
    h.events.AllThreadsEnded();  // as the supervisor does when the link has stopped
    QTRY_VERIFY_WITH_TIMEOUT(w.Finished(), 1000);
    QVERIFY(std::filesystem::exists(h.Ctx().paths.LastStatusFile()));
}

QTEST_MAIN(TerminationWatchTest)
#include "TerminationWatchTest.moc"
