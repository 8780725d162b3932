// The program editor with full programs: a Toka 4700 page switching between two programs of 99
// steps and scrolling its step list, while a 10 ms probe timer notes how late the user-interface
// thread answers. Goal: p99 lateness at most 16 ms (one frame).
//
//   bench_program_page [--seconds N]
#include "DemoPrograms.h"
#include "core/ProgramFolders.h"
#include "plant/SettingsFiles.h"
#include "programs/ProgramDesk.h"
#include "support/TestContext.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "programs/gui/ProgramPage.h"
#include "shell/gui/EventLoopProbe.h"

using namespace kalvent;

namespace {

constexpr double kGoalP99Ms = 16.0;
constexpr int kDriveMs = 40;

// Takes the samples by value, so sorting leaves the caller's vector in its own order. The position
// is cut down to a whole index without interpolation: 1000 samples at q 0.99 give 989.01, hence
// element 989. An empty vector returns -1 before size() - 1 could wrap around.
double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    for (int k = 1; k + 1 < argc; k += 2) {
        if (std::string(argv[k]) == "--seconds")
            seconds = std::stod(argv[k + 1]);
    }
    // A platform chosen in the environment is kept. The default has to be set before QApplication
    // is constructed, which is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    test::TestContext plant;
    Context& ctx = *plant.ctx;
    CreateFolderTree(ctx.paths);
    InstallationEntry entry;
    entry.installationType = 1;
    ctx.table.SetEntry(0, DeriveEntry(entry, 0));
    ctx.table.DeriveInstallationKinds();
    auto owned = std::make_unique<ProgramImages>(ctx);
    ProgramImages& images = *owned;
    images.toka4700.Initialise();
    const StepTexts texts = StepTexts::Toka4700(ctx.texts, 0);
    bench::FillLarge(images.toka4700, 1, bench::CookedHam(), 99, texts, u"Kochschinken");
    bench::FillLarge(images.toka4700, 2, bench::CookedHam(), 99, texts, u"Kochschinken gross");
    // Written only after both programs are filled, so that the file holds them.
    const auto file = ProgramFolder(ctx.paths, ModelFamily::Toka4700) / "BENCH.PRG";
    images.toka4700.WriteProgramFile(file);
    ctx.lastStatus.SetProgramFile(1, file.u16string());

    ProgramDesk desk(images);
    ProgramPage page(ctx, desk, ModelFamily::Toka4700);
    page.resize(1000, 460);
    page.show();

    // Created after the page is built and shown, which keeps that work out of the samples.
    EventLoopProbe probe(QString{});
    int ticks = 0;
    int switches = 0;
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        QScrollBar* bar = page.StepList()->verticalScrollBar();
        // Odd ticks scroll and even ticks switch, alternating between list entries 0 and 1. At 40
        // ms a tick, ten seconds give about 125 of each.
        if (++ticks % 2 == 0) {
            const int program = switches++ % 2;
            page.ProgramList()->setCurrentIndex(program);
            // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it
            // is emitted by hand.
            emit page.ProgramList()->activated(program);
        } else {
            // Wraps at the end of the list: with a maximum of 85, position 84 moves to 91 % 86 =
            // 5. The + 1 also keeps the divisor above zero when there is nothing to scroll.
            bar->setValue((bar->value() + 7) % (bar->maximum() + 1));
        }
        // repaint draws at once, whereas update would only queue a paint that Qt may merge with
        // others; the drawing cost thus falls within this tick.
        page.StepList()->viewport()->repaint();
    });
    drive.start(kDriveMs);
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    app.exec();

    // A shorter list would be quicker to draw, so the figures count only if the full program is on
    // the page.
    if (page.StepList()->rowCount() != 99) {
        std::fprintf(stderr, "bench_program_page: the page shows %d rows, not 99\n",
                     page.StepList()->rowCount());
        return 1;
    }
    const auto& late = probe.Lateness();
    const double p99 = Quantile(late, 0.99);
    std::printf("program switches %d (99 steps each), scroll steps %d\n", switches, ticks - switches);
    std::printf("event loop lateness: p50 %.2f ms, p99 %.2f ms, max %.2f ms over %zu ticks\n",
                Quantile(late, 0.5), p99, Quantile(late, 1.0), late.size());
    std::printf("goal: p99 <= %.0f ms %s\n", kGoalP99Ms, p99 <= kGoalP99Ms ? "met" : "MISSED");
    return p99 <= kGoalP99Ms ? 0 : 1;
}
