// The protocol page and protocol printing with large inputs, against their goals: listing a
// folder of 10,000 protocols and showing a 24-hour protocol (1,440 data lines) each hold the
// user-interface thread under 100 ms; printing that protocol to a PDF file takes under 2 s.
// The page runs offscreen in this process; each figure is the slowest of five runs.
//
//   bench_protocol_desk
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>

#include "plant/SettingsFiles.h"
#include "print/PdfOutput.h"
#include "print/PrintDocument.h"
#include "protocols/gui/ProtocolPage.h"
#include "support/TestContext.h"
#include "texts/BlockFile.h"

namespace {

using namespace kalvent;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProtocols = 10'000;
constexpr int kDayLines = 1'440;
constexpr int kRuns = 5;

// Keeps the maximum rather than a mean, because each goal is a bound that every run has to hold.
double SlowestMs(const std::function<void()>& run) {
    double slowest = 0;
    for (int k = 0; k < kRuns; ++k) {
        const auto start = Clock::now();
        run();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return slowest;
}

// A protocol as the recorder writes it: the head and one data line a minute.
void WriteDay(const fs::path& path) {
    // Binary mode writes the \r\n line ends unchanged on every platform.
    std::ofstream out(path, std::ios::binary);
    out << "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung\r\n"
           "1\tRauchanlage\t12\t12.12.2026\t00:00:00\t7\tKochschinken             \r\n"
           "Batch: 1\tProd.: 2\r\n\r\n"
           "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/FW\tRE1-Ist\tRE2-"
           "Ist\tKat-Ist\tFort.\tStd/Min\tFunktion\r\n";
    char line[200];
    for (int m = 1; m <= kDayLines; ++m) {
        std::snprintf(
            line, sizeof line,
            "%6d\t%d\t72\t75\t66\t70\t68\t0\t0\tOhne            \t156\t0\t235\t+Kerntemperatur \t%3d:%02d\t"
            "Kochen\r\n",
            m, 1 + m / 120, m / 60 % 24, m % 60);
        out << line;
    }
}

// The goals passed in are repeated in main's return expression, so change both together. The
// comparison is strict in both places.
void Report(const char* what, double ms, double goalMs) {
    std::printf("%-44s %9.1f ms  (goal < %.0f ms) %s\n", what, ms, goalMs, ms < goalMs ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestContext plant;
    Context& ctx = *plant.ctx;
    CreateFolderTree(ctx.paths);
    InstallationEntry e;
    e.installationType = 1;
    ctx.table.SetEntry(0, DeriveEntry(e, 0));
    ctx.table.DeriveInstallationKinds();

    const fs::path folder = ctx.paths.ProtocolFolder(1);
    for (int k = 0; k < kProtocols; ++k) {
        char name[40];
        // Day, month and year count up like digits of base 28, 12 and the rest (28 * 12 = 336), so
        // each k has its own date and no day exceeds 28. For example, k = 9999 gives
        // E1_041049_153946.XLS.
        std::snprintf(name, sizeof name, "E1_%02d%02d%02d_%02d%02d%02d.XLS", 1 + k % 28, 1 + k / 28 % 12,
                      20 + k / 336, k % 24, k % 60, k / 60 % 60);
        // Opening the stream creates an empty file, and the temporary closes it at the end of the
        // statement.
        std::ofstream(folder / name) << "";
    }
    // Does not replace a generated file: the one with this date is k = 2335, whose time part is
    // 075538. The folder thus holds 10,001 protocols.
    const fs::path day = folder / "E1_121226_000000.XLS";
    WriteDay(day);

    ProtocolPage page(ctx, ModelFamily::Toka4700);
    page.resize(1000, 600);
    page.show();
    // click() runs the connected slots before it returns; processEvents then handles the pending
    // events, so layout and painting they queued are timed as well.
    const double list = SlowestMs([&] {
        page.ShowAllButton()->click();
        QApplication::processEvents();
    });
    std::printf("listed %d protocols\n", page.Files()->count());
    // Selection and grid are set once outside the timing. value(0) gives a null pointer instead of
    // an invalid access if the name is not found.
    const auto found = page.Files()->findItems(QStringLiteral("E1_121226_000000.XLS"), Qt::MatchExactly);
    page.Files()->setCurrentItem(found.value(0));
    page.Grid()->setValue(1);
    const double show = SlowestMs([&] {
        page.OpenButton()->click();
        QApplication::processEvents();
    });
    std::printf("shown %d lines\n", page.Text()->blockCount());

    const fs::path pdf = plant.dir.Path() / "day.pdf";
    const PrintEnvironment env{ctx.texts, ctx.op, ctx.paths, u"Kalvent2"};
    // Every run makes a new PdfFile for the same path, so its set-up is part of the figure, and
    // commits it only when printing reports success.
    const double print = SlowestMs([&] {
        PdfFile file(pdf, QStringLiteral("Kalvent2 Protocol"));
        if (PrintProtocol(day, {1, false}, env, [&] { return file.Device(); }) == PrintResult::Printed)
            file.Commit();
    });

    Report("list 10,000 protocols (Zeige Alle)", list, 100);
    Report("show a 1,440-line protocol (Oeffnen, grid 1)", show, 100);
    Report("print that protocol to PDF", print, 2000);
    return list < 100 && show < 100 && print < 2000 ? 0 : 1;
}
