/*
 * Prints protocols, programs and batch reports into PDF files without a display. Each of the three
 * prints sets up the offscreen Qt application, gathers what the pages show and hands PrintToPdf a
 * callback that does the drawing. The callback receives a device source and asks it for the PDF
 * device when it is ready to draw; PrintToPdf then turns the result into a finished file or a
 * message, and into the exit code. The Qt application has to exist before the PDF is begun and
 * must outlive the print.
 */
#include "cli/PrintCommands.h"

#include <cstdio>
#include <memory>

#include "cli/ShownProgramFile.h"
#include "cli/TerminalText.h"
#include "cli/print/OffscreenGui.h"
#include "core/StderrOperator.h"
#include "core/TextCodec.h"
#include "plant/SettingsFiles.h"
#include "print/PdfOutput.h"
#include "print/PrintDocument.h"
#include "print/ReportPrint.h"

namespace kalvent::cli {

namespace {

// A plant without a language file keeps the texts the context already has.
void LoadTexts(Context& ctx) {
    if (std::filesystem::exists(ctx.paths.LanguageFile()))
        ctx.texts.Load(ctx.paths.LanguageFile(), ctx.op);
}

// The header text that heads the pages is kept in the last-status block.
PrintEnvironment Environment(Context& ctx) {
    LoadLastStatus(ctx);
    return {ctx.texts, ctx.op, ctx.paths, ctx.lastStatus.HeaderText()};
}

// Runs one print of the file printed onto a PDF file that is created only when there is something
// to print. A PDF named like the file printed would replace the protocol or program file it shows.
int PrintToPdf(const std::filesystem::path& printed, const std::string& pdf, const char* title,
               const std::function<PrintResult(const DeviceSource&)>& print) {
    const std::filesystem::path pdfPath(FromUtf8(pdf));
    std::error_code ec;
    // Compares the files themselves and not their spelling, so a relative path or a link to the
    // printed file is caught too. A PDF that does not exist yet makes this false, and the print
    // goes on.
    if (std::filesystem::equivalent(printed, pdfPath, ec)) {
        Err("kalventctl: %s is the file printed; name another file for the PDF\n", pdf);
        return 1;
    }
    PdfFile file(pdfPath, QString::fromUtf8(title));
    // Tells two kinds of Cancelled apart: after the device was asked for, it means that none could
    // be made and becomes DeviceFailed; before that it stays Cancelled and ends in the default
    // case, with 1 and no message.
    bool asked = false;
    PrintResult result = print([&]() -> QPagedPaintDevice* {
        asked = true;
        return file.Device();
    });
    // A device that could not be made is no cancel: there is no dialog here. Only a whole print
    // takes the file's name.
    if ((asked && result == PrintResult::Cancelled) || (result == PrintResult::Printed && !file.Commit()))
        result = PrintResult::DeviceFailed;
    switch (result) {
        case PrintResult::Printed:
            return 0;
        // An empty protocol is not a failure, so the exit code is 0 and the message explains why
        // no PDF appeared.
        case PrintResult::NoDataLines:
            Out("The protocol has no data lines: nothing printed, no PDF written.\n");
            return 0;
        case PrintResult::DeviceFailed:
            Err("kalventctl: cannot write %s\n", pdf);
            return 1;
        default:
            return 1;
    }
}

}  // namespace

Command AddProtocolPrint(CLI::App& protocol) {
    struct Options {
        std::string file;
        ProtocolViewOptions view;
        std::string pdf;
    };
    // The callback runs after this function has returned, so it shares ownership of the options
    // the parser fills.
    auto o = std::make_shared<Options>();
    CLI::App* print = protocol.add_subcommand(
        "print",
        "print a batch protocol into a PDF file (A4, the remembered margins) as a printer prints it");
    print
        ->add_option("FILE", o->file,
                     "protocol file; a bare name such as E3_121226_101500.XLS is looked up in "
                     "<data root>/LOGS/E3")
        ->required();
    print->add_option("--grid", o->view.grid, "minutes between the data lines printed")
        ->capture_default_str()
        ->check(CLI::Range(1, 20));
    print->add_flag("--fahrenheit", o->view.fahrenheit, "temperatures in degrees Fahrenheit");
    print->add_option("--pdf", o->pdf, "PDF file to write")->required();
    return {print, [o](const RuntimeSettings& settings) {
                OffscreenGui gui;
                StderrOperator op;
                SystemClock clock;
                Context ctx(settings, op, clock);
                // This print makes its own Context, where the other two get theirs from the
                // caller, so the language file is loaded here.
                LoadTexts(ctx);
                const std::filesystem::path path = ResolveProtocol(o->file, settings);
                return PrintToPdf(path, o->pdf, "Kalvent2 Protocol", [&](const DeviceSource& device) {
                    return PrintProtocol(path, o->view, Environment(ctx), device);
                });
            }};
}

// Only declares the options. The parser writes into o later, so the caller's object has to outlive
// the parse; RunProgramPrint then does the work with it.
CLI::App* AddProgramPrint(CLI::App& program, ProgramOptions& o) {
    CLI::App* print = program.add_subcommand(
        "print", "print one program of a program file into a PDF file as its editor page prints it");
    print->add_option("FILE", o.file, "program file")->required();
    AddModelOption(*print, o.model);
    print->add_option("--program", o.program, "program to print")->required()->check(CLI::Range(1, 99));
    print->add_option("--group", o.group, "function group of the step texts")->check(CLI::Range(0, 7));
    print->add_flag("--fahrenheit", o.fahrenheit, "temperatures in degrees Fahrenheit");
    print->add_option("--pdf", o.pdf, "PDF file to write")->required();
    return print;
}

int RunProgramPrint(Context& ctx, const ProgramOptions& o) {
    OffscreenGui gui;
    auto images = std::make_unique<ProgramImages>(ctx);
    // ShowProgram takes its rows from the image read last, so the read comes first; when it fails,
    // the reason is already on stderr and no PDF is begun.
    if (!ReadProgramImage(*images, o))
        return 1;
    const ShownProgram shown = ShowProgram(ctx, *images, o);
    return PrintToPdf(std::filesystem::path(FromUtf8(o.file)), o.pdf, "Kalvent2 Program",
                      [&](const DeviceSource& device) {
                          return PrintProgram(shown, ctx.clock.Now(), Environment(ctx), device);
                      });
}

// The protocol path serves only to refuse a PDF that would replace that file; the content comes
// from batch and figures. The page holds pointers to both, so they must stay alive until
// PrintToPdf returns.
int WriteReportPdf(Context& ctx, const std::filesystem::path& protocol, const std::string& pdf,
                   const BatchData& batch, const BatchFigures& figures, bool fahrenheit) {
    OffscreenGui gui;
    LoadLastStatus(ctx);
    const ReportPage page{ctx.lastStatus.HeaderText(), &batch, &figures, fahrenheit};
    return PrintToPdf(protocol, pdf, "Kalvent2 Batch Report", [&](const DeviceSource& device) {
        // A report has no empty case, so the device is asked for at once. A null device and a
        // failed drawing both give DeviceFailed, and the file is not committed.
        QPagedPaintDevice* d = device();
        return d && RenderReport(*d, page) ? PrintResult::Printed : PrintResult::DeviceFailed;
    });
}

}  // namespace kalvent::cli
