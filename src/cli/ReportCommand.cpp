/*
 * Builds the "report" command, which computes the figures of one batch protocol, judges them by
 * the criteria and prints them as "key: value" lines. The handler works in a fixed order: resolve
 * and read the protocol, load the criteria, compute, print, and last write the PDF if one was
 * asked for. The PDF gets the same batch and figures as the text, so the two cannot disagree about
 * the numbers. Input that cannot be read gives exit code 2, and failed standard output gives 1.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/PrintCommands.h"
#include "cli/TerminalText.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "reports/CriteriaFile.h"
#include "reports/ReportLines.h"

namespace kalvent::cli {

namespace fs = std::filesystem;

namespace {

struct ReportOptions {
    std::string file;
    bool fahrenheit = false;
    std::string criteria;
    std::string pdf;
};

// The criteria named, or the plant's CFG/Kriterien.txt. A missing plant file means no criteria;
// a named file that cannot be read is an error, as a verdict against nothing would mislead.
// False on that error.
bool LoadCriteria(const ReportOptions& o, const RuntimeSettings& settings, CriteriaTable& table) {
    const fs::path path = o.criteria.empty()
                              ? CriteriaFilePath(DataPaths(settings.dataRoot, settings.labRoot))
                              : fs::path(FromUtf8(o.criteria));
    std::error_code ec;
    // Returns with the table as the caller passed it, which in the report command is an empty one.
    // A plant file that exists but cannot be read is still an error below.
    if (o.criteria.empty() && !fs::exists(path, ec))
        return true;
    if (!ReadCriteriaFile(path, table)) {
        Err("kalventctl: cannot read criteria %s\n", path);
        return false;
    }
    // Bad lines do not stop the report: they are named on stderr and the remaining criteria apply.
    // Someone whose program has no verdict should look here first.
    for (const std::string& error : table.errors)
        Err("kalventctl: %s %s (line not used)\n", path, error);
    return true;
}

}  // namespace

Command AddReportCommand(CLI::App& app) {
    // Shared with the handler, since the parser fills the fields after this function has returned.
    auto o = std::make_shared<ReportOptions>();
    CLI::App* report = app.add_subcommand(
        "report",
        "the figures of one batch protocol and its verdict against the program's criteria: highest core "
        "temperature, minutes at the core target, pasteurisation value P, gaps; optionally a one-page PDF");
    report
        ->add_option("FILE", o->file,
                     "protocol file; a bare name such as E3_121226_101500.XLS is looked up in "
                     "<data root>/LOGS/E3")
        ->required();
    report->add_flag("--fahrenheit", o->fahrenheit, "temperatures in degrees Fahrenheit");
    report->add_option("--criteria", o->criteria,
                       "criteria file (default <data root>/CFG/Kriterien.txt): one line per program, "
                       "PROGRAM CORE_TARGET_C HOLD_MINUTES [P_MIN [TREF_C Z_C]]");
    report->add_option("--pdf", o->pdf, "PDF file to write the report page into");
    return {report, [o](const RuntimeSettings& settings) {
                const fs::path path = ResolveProtocol(o->file, settings);
                BatchData batch;
                if (!ReadBatchFile(path, batch)) {
                    Err("kalventctl: cannot read protocol %s\n", path);
                    // 2 and not 1, unlike "protocol show", which returns 1 for an unreadable
                    // protocol.
                    return 2;
                }
                CriteriaTable criteria;
                // Comes before the first output line, so a named criteria file that cannot be read
                // leaves standard output empty and no partial report behind.
                if (!LoadCriteria(*o, settings, criteria))
                    return 2;
                const BatchFigures figures = ComputeFigures(batch, criteria);
                for (const auto& [key, value] : ReportLines(batch, figures, o->fahrenheit))
                    Out("%s: %s\n", key, value);
                // Flushed before the PDF step: if the figures could not be written, the command
                // ends with 1 and no PDF is started. It also places the figures ahead of messages
                // from the PDF step.
                if (std::fflush(stdout) != 0)
                    return 1;
                if (o->pdf.empty())
                    return 0;
#ifdef KALVENT_HAVE_PRINT
                // A context is needed for the page alone, so the plain text report runs without
                // one. Operator and clock are declared first so that they outlive it.
                StderrOperator op;
                SystemClock clock;
                Context ctx(settings, op, clock);
                return WriteReportPdf(ctx, path, o->pdf, batch, figures, o->fahrenheit);
#else
                // The figures are already printed at this point; exit code 2 tells the caller that
                // the requested file is missing all the same.
                Err("kalventctl: this kalventctl is built without Qt and cannot write PDF files; "
                    "--pdf %s not written\n",
                    o->pdf);
                return 2;
#endif
            }};
}

}  // namespace kalvent::cli
