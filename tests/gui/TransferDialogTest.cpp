// The program transfer dialog against simulated controllers on loopback: a program file goes down
// to a controller and comes back up the same, the block counter runs through every phase, an abort
// leaves image and files as they were, a refused download changes nothing, and a transfer whose
// controller stopped answering says that it stands still and since when.

#include "core/ControllerProtocol.h"
#include "programs/ProgramImages.h"
#include "support/GuiHarness.h"
#include "support/SimEnginePlant.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "gui/QtText.h"
#include "gui/ShownTextLabel.h"
#include "plant/SettingsFiles.h"
#include "programs/gui/TransferArrow.h"
#include "programs/gui/TransferDialog.h"
#include "texts/ErrorTexts.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

using namespace kalvent;
using kalvent::test::SimEnginePlant;

namespace {

// Ports 34000..34399: each case its own base, so that the cases may run side by side.
constexpr int kRoundTripPorts = 34000;
constexpr int kAbortPorts = 34100;
constexpr int kRefusalPorts = 34200;
constexpr int kStillPorts = 34300;

// The texts two labels showed, in order: sampled four times as often as the dialog's monitor
// changes them.
struct Shown {
    ShownTextLabel* counter;
    ShownTextLabel* note;
    QStringList counterValues;
    QStringList noteValues;
    QTimer timer;
    Shown(ShownTextLabel* c, ShownTextLabel* n) : counter(c), note(n) {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (counterValues.isEmpty() || counterValues.last() != counter->FullText())
                counterValues << counter->FullText();
            if (noteValues.isEmpty() || noteValues.last() != note->FullText())
                noteValues << note->FullText();
        });
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(5);
    }
    void Clear() {
        counterValues.clear();
        noteValues.clear();
    }
};

QString Read(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(kind) : QStringLiteral("<none>");
}

// The counter's values split where it starts again: one run per phase.
std::vector<std::vector<int>> Runs(const QStringList& shown) {
    std::vector<std::vector<int>> runs;
    int last = 0;
    for (const QString& s : shown) {
        const int v = s.toInt();
        if (v == 0)
            continue;  // the idle value
        if (runs.empty() || v < last)
            runs.emplace_back();
        runs.back().push_back(v);
        last = v;
    }
    return runs;
}

// Each phase's run counts up from its first block to its last, one by one as the user-interface
// thread saw them; a busy machine may let the 20 ms monitor miss a value, never show one twice or
// out of order.
void CheckRuns(const QStringList& shown, const std::vector<int>& sizes) {
    const auto runs = Runs(shown);
    QCOMPARE(runs.size(), sizes.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const auto& run = runs[k];
        QVERIFY2(run.front() <= 2,
                 qPrintable(QStringLiteral("phase %1 starts at %2").arg(k).arg(run.front())));
        QCOMPARE(run.back(), sizes[k]);
        for (std::size_t j = 1; j < run.size(); ++j)
            QVERIFY(run[j] > run[j - 1]);
        QVERIFY2(run.size() * 10 >= static_cast<std::size_t>(sizes[k]) * 8,
                 qPrintable(QStringLiteral("phase %1 showed only %2 values").arg(k).arg(run.size())));
    }
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[e.path().string()] = ReadAll(e.path());
    }
    return files;
}

// Programs with steps and names in every third program, so that an image differs from a fresh one.
void Fill(LargeProgramImage& image, int seed) {
    for (int p = 1; p < kPrograms; p += 3) {
        image.currentProgram = static_cast<std::uint8_t>(p);
        for (int k = 0; k < 4; ++k) {
            image.currentStep = static_cast<std::uint8_t>(image.StepCount(p));
            image.stepBuffer = StepSlot{
                0, static_cast<std::uint8_t>((p + k + seed) % 12), 30, 1, 90, 70, 40, 5, 0x42, 0, 0, 0};
            image.InsertStep();
        }
        image.names.Set(p, u"Räuchern " + std::u16string(1, static_cast<char16_t>(u'A' + (p + seed) % 26)));
    }
}

// Lets the test clock's monotonic time follow the real one, as the dialog's time-left needs.
struct FollowRealTime {
    test::FakeClock& clock;
    QElapsedTimer elapsed;
    QTimer timer;
    explicit FollowRealTime(test::FakeClock& c) : clock(c) {
        elapsed.start();
        QObject::connect(&timer, &QTimer::timeout, [this] { clock.steady = elapsed.elapsed(); });
        timer.start(10);
    }
};

QString Text(SimEnginePlant& p, NamedText auto entry) {
    return Tx(p.ctx.texts, entry);
}

}  // namespace

class TransferDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void programFileGoesDownAndComesBackUp();
    void abortInPhaseTwoOfAnUploadChangesNothing();
    void downloadRefusedInAutomatic();
    void stalledTransferSaysSinceWhenAndAborts();
    void withoutItsChannelATransferStandsStillAndEndsWithTheProgram();
};

void TransferDialogTest::programFileGoesDownAndComesBackUp() {
    SimEnginePlant p(kRoundTripPorts, "1 4700 direct variant=2\n");
    QVERIFY2(p.Ready(), p.error.c_str());
    CreateFolderTree(p.ctx.paths);
    QTRY_VERIFY_WITH_TIMEOUT(p.Record(1).controllerVariant == 2, 5000);
    FollowRealTime follow(p.t.clock);
    ProgramImages& images = p.t.Programs();
    // A program file as the page opens it.
    const auto source = p.t.dir.Path() / "Raeuchern.PRG";
    Fill(images.toka4700, 1);
    QVERIFY(images.toka4700.WriteProgramFile(source));
    images.toka4700.Initialise();
    QVERIFY(images.toka4700.ReadProgramFile(source));

    TransferDialog dialog(p.ctx, images);
    Shown shown(dialog.Counter(), dialog.ProgressNote());
    QSignalSpy uploads(&dialog, &TransferDialog::UploadFinished);
    dialog.Prepare(0, TransferOrigin::Toka4700);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChild<ShownTextLabel*>("installationNumber")->FullText(), QStringLiteral("1"));
    QCOMPARE(dialog.Counter()->FullText(), QStringLiteral("0"));

    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    QVERIFY(dialog.Running());
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::DownloadTo));
    QVERIFY(!dialog.EndButton()->isEnabled());
    QVERIFY(!dialog.UploadButton()->isEnabled());
    QVERIFY(!dialog.DownloadButton()->isEnabled());
    // Closing is refused while blocks move.
    dialog.close();
    QVERIFY(dialog.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Progress()->value() > 100, 20000);
    QVERIFY(dialog.Arrow()->isVisible());
    QCOMPARE(dialog.Arrow()->ShownName(), Text(p, MainText::Download));
    QCOMPARE(dialog.Progress()->maximum(), 516);
    const QString timeLeft = Text(p, ErrorText::TransferTimeLeft).left(4);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ProgressNote()->FullText().startsWith(timeLeft), 2000);
    if (const QByteArray shot = qgetenv("KALVENT_SHOT_UPDOWN"); !shot.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(dialog.Progress()->value() > 250, 20000);
        QVERIFY(dialog.grab().save(QString::fromLocal8Bit(shot)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 60000);
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::DownloadDone));
    QVERIFY(dialog.EndButton()->isEnabled());
    QCOMPARE(dialog.Progress()->value(), 516);
    QCOMPARE(dialog.Counter()->FullText(), QStringLiteral("20"));
    QCOMPARE(uploads.count(), 0);
    // What the controller now holds is in the installation's program store.
    QCOMPARE(ReadAll(p.ctx.paths.ProgramStore(1, false)), ReadAll(source));
    CheckRuns(shown.counterValues, {10, 81, 405, 20});
    QVERIFY(shown.noteValues.filter(timeLeft).size() > 0);
    // What the operator reads is there for assistive tools too.
    QCOMPARE(Read(dialog.Counter(), QAccessible::Name), Text(p, MainText::TransferredBlocks));
    QCOMPARE(Read(dialog.Counter(), QAccessible::Value), QStringLiteral("20"));
    QCOMPARE(Read(dialog.StatusLine(), QAccessible::Value), Text(p, MainText::DownloadDone));
    QCOMPARE(Read(dialog.Arrow(), QAccessible::Name), Text(p, MainText::Download));

    // Back up into an emptied image: the same programs and names.
    images.toka4700.Initialise();
    shown.Clear();
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::UploadFrom));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 60000);
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::UploadDone));
    QCOMPARE(uploads.count(), 1);
    QCOMPARE(uploads.first().first().toInt(), static_cast<int>(TransferOrigin::Toka4700));
    CheckRuns(shown.counterValues, {10, 81, 405, 20});
    const auto back = images.toka4700.EncodeFile();
    QCOMPARE(std::string(back.begin(), back.end()), ReadAll(source));
    QCOMPARE(dialog.Arrow()->ShownName(), Text(p, MainText::Upload));
    QTest::mouseClick(dialog.EndButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TransferDialogTest::abortInPhaseTwoOfAnUploadChangesNothing() {
    SimEnginePlant p(kAbortPorts, "1 4700 direct variant=1\n");
    QVERIFY2(p.Ready(), p.error.c_str());
    CreateFolderTree(p.ctx.paths);
    QTRY_VERIFY_WITH_TIMEOUT(p.Record(1).controllerVariant == 1, 5000);
    ProgramImages& images = p.t.Programs();
    Fill(images.toka4700, 2);
    QVERIFY(images.toka4700.WriteProgramFile(p.ctx.paths.ProgramStore(1, false)));
    QVERIFY(images.toka4700.WriteProgramFile(p.ctx.paths.Root() / "Eigene.PRG"));
    const auto image = images.toka4700.EncodeFile();
    const auto files = FilesBelow(p.ctx.paths.Root());

    TransferDialog dialog(p.ctx, images);
    Shown shown(dialog.Counter(), dialog.ProgressNote());
    QSignalSpy uploads(&dialog, &TransferDialog::UploadFinished);
    dialog.Prepare(0, TransferOrigin::Toka4700);
    dialog.show();
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(p.ctx.linkControl.transferPhase.load() == TransferPhase::StepSlots &&
                                 p.ctx.linkControl.blocksShown.load() > 30,
                             30000);
    // Escape is "Abbruch": the transfer ends, the dialog stays.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.Running());
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::TransferAborted));
    QCOMPARE(p.ctx.linkControl.transferInstallation.load(), -1);
    QVERIFY(dialog.EndButton()->isEnabled());
    QVERIFY(dialog.UploadButton()->isEnabled());
    // The controller is asked for no further block.
    QTest::qWait(300);
    const auto stopped = std::chrono::steady_clock::now();
    QTest::qWait(500);
    for (const auto& q : p.RequestsOf(1, stopped))
        QVERIFY2(q.command < 0x24 || q.command > 0x28, qPrintable(QString::number(q.command, 16)));
    QCOMPARE(uploads.count(), 0);
    QVERIFY(images.toka4700.EncodeFile() == image);
    QVERIFY(FilesBelow(p.ctx.paths.Root()) == files);

    // The next upload starts at the first block of the first phase and completes.
    shown.Clear();
    const auto again = std::chrono::steady_clock::now();
    QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 60000);
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::UploadDone));
    QCOMPARE(uploads.count(), 1);
    CheckRuns(shown.counterValues, {10, 81, 405});
    auto asked = p.RequestsOf(1, again);
    auto first =
        std::find_if(asked.begin(), asked.end(), [](const SimRequest& q) { return q.command >= 0x24; });
    QVERIFY(first != asked.end());
    QCOMPARE(first->command, std::uint8_t{0x24});
    QCOMPARE(first->block, std::uint16_t{0});
    QVERIFY(images.toka4700.EncodeFile() != image);
}

void TransferDialogTest::downloadRefusedInAutomatic() {
    SimEnginePlant p(kRefusalPorts, "1 4700 direct variant=1\n2 2700 direct mode=0x20\n");
    QVERIFY2(p.Ready(), p.error.c_str());
    CreateFolderTree(p.ctx.paths);
    QTRY_VERIFY_WITH_TIMEOUT(IsToka2700(p.Record(2).controllerVariant) && p.Record(1).controllerVariant == 1,
                             5000);
    QVERIFY(p.Do("start 1 3") == "ok");
    QTRY_VERIFY_WITH_TIMEOUT(
        p.Record(1).operatingMode == mode::kAutomatic && p.Record(2).operatingMode == mode::kProgramInput,
        5000);
    ProgramImages& images = p.t.Programs();
    const auto files = FilesBelow(p.ctx.paths.Root());
    TransferDialog dialog(p.ctx, images);
    dialog.show();
    const std::pair<int, TransferOrigin> cases[] = {{0, TransferOrigin::Toka4700},
                                                    {1, TransferOrigin::Toka2700}};
    for (const auto& [installation, origin] : cases) {
        p.t.op.Clear();
        dialog.Prepare(installation, origin);
        QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
        QVERIFY(!dialog.Running());
        QCOMPARE(p.ctx.linkControl.transferInstallation.load(), -1);
        const auto told = p.t.op.Messages();
        QCOMPARE(told.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(told[0].text), Text(p, MainText::ProgramEntryOrAutomatic));
        QVERIFY(dialog.DownloadButton()->isEnabled());
        QVERIFY(dialog.EndButton()->isEnabled());
        QVERIFY(dialog.StatusLine()->FullText().isEmpty());
    }
    QTest::qWait(200);
    QVERIFY(FilesBelow(p.ctx.paths.Root()) == files);
}

void TransferDialogTest::stalledTransferSaysSinceWhenAndAborts() {
    SimEnginePlant p(kStillPorts, "1 2700 direct\n");
    QVERIFY2(p.Ready(), p.error.c_str());
    CreateFolderTree(p.ctx.paths);
    QTRY_VERIFY_WITH_TIMEOUT(IsToka2700(p.Record(1).controllerVariant), 5000);
    ProgramImages& images = p.t.Programs();
    TransferDialog dialog(p.ctx, images);
    dialog.Prepare(0, TransferOrigin::Toka2700);
    dialog.show();
    test::FakeClock& clock = p.t.clock;
    clock.now = {2026, 12, 12, 10, 15, 7};
    QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(p.ctx.linkControl.transferPhase.load() == TransferPhase::Steps &&
                                 p.ctx.linkControl.blocksShown.load() > 10,
                             10000);
    QVERIFY(p.Do("silent 1") == "ok");
    // Until the controller's silence has lasted a while, the transfer is only slow.
    QTest::qWait(300);
    const QString counter = dialog.Counter()->FullText();
    const int done = dialog.Progress()->value();
    clock.now = {2026, 12, 12, 10, 16, 30};
    QVERIFY(!dialog.ProgressNote()->FullText().contains(QStringLiteral("10:15:07")));
    clock.steady += TransferProgress::kStillAfterMs;
    const QString still =
        ToQString(FormatText(p.ctx.texts.Get(ErrorText::TransferStandsStill), std::string("10:15:07")));
    QTRY_COMPARE(dialog.ProgressNote()->FullText(), still);
    QCOMPARE(Read(dialog.ProgressNote(), QAccessible::Value), still);
    // Nothing pretends to move: counter and bar stay, the arrow stops.
    const int x = dialog.Arrow()->X();
    QTest::qWait(200);
    QCOMPARE(dialog.Arrow()->X(), x);
    QCOMPARE(dialog.Counter()->FullText(), counter);
    QCOMPARE(dialog.Progress()->value(), done);
    QVERIFY(dialog.Running());

    // "Abbruch" still ends it.
    QTest::mouseClick(dialog.AbortButton(), Qt::LeftButton);
    QVERIFY(!dialog.Running());
    QCOMPARE(dialog.StatusLine()->FullText(), Text(p, MainText::TransferAborted));
    QVERIFY(dialog.ProgressNote()->FullText().isEmpty());
    QVERIFY(dialog.EndButton()->isEnabled());
    QCOMPARE(p.ctx.linkControl.transferInstallation.load(), -1);
    QVERIFY(!std::filesystem::exists(p.ctx.paths.ProgramStore(1, true)));
}

void TransferDialogTest::withoutItsChannelATransferStandsStillAndEndsWithTheProgram() {
    test::GuiHarness h;
    h.Configure(2, 0);
    ProgramImages& images = h.plant.Programs();
    h.plant.clock.now = {2026, 12, 12, 9, 5, 3};
    {
        TransferDialog dialog(h.Ctx(), images);
        dialog.Prepare(2, TransferOrigin::Toka4700);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTest::mouseClick(dialog.UploadButton(), Qt::LeftButton);
        QVERIFY(dialog.Running());
        // No channel serves installation 3: no block will come, and the dialog says so at once.
        QTRY_COMPARE(dialog.ProgressNote()->FullText(),
                     ToQString(FormatText(h.Ctx().texts.Get(ErrorText::TransferStandsStill),
                                          std::string("09:05:03"))));
        // The program is ended from outside: the transfer is aborted and the dialog goes.
        ModalRunner::EndModalLoops();
        ModalRunner::ResetEnding();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Running());
        QCOMPARE(h.Ctx().linkControl.transferInstallation.load(), -1);

        QTest::mouseClick(dialog.DownloadButton(), Qt::LeftButton);
        QVERIFY(dialog.Running());
        QCOMPARE(h.Ctx().linkControl.transferInstallation.load(), 2);
    }
    // A dialog that goes while its transfer runs does not leave the transfer armed.
    QCOMPARE(h.Ctx().linkControl.transferInstallation.load(), -1);
}

QTEST_MAIN(TransferDialogTest)
#include "TransferDialogTest.moc"
