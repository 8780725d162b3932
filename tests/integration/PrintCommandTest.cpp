// kalventctl protocol print and program print: the text of the rendered PDF pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "plant/SettingsFiles.h"
#include "protocols/PrintSetup.h"
#include "protocols/ProtocolRecorder.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/RunCommand.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// The pages of a PDF as pdftotext reads them (form feeds part the pages), lines per page.
std::vector<std::vector<std::string>> PdfPages(const fs::path& pdf) {
    const test::CommandOutput text =
        test::RunCommand("pdftotext -layout " + test::Quoted(pdf.string()) + " -");
    EXPECT_EQ(text.code, 0) << "pdftotext (poppler-utils) is needed";
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(text.out);
    for (std::string line; std::getline(in, line);) {
        std::size_t ff;
        while ((ff = line.find('\f')) != std::string::npos) {
            pages.back().push_back(line.substr(0, ff));
            pages.emplace_back();
            line.erase(0, ff + 1);
        }
        pages.back().push_back(line);
    }
    while (!pages.empty() && pages.back().size() <= 1 && (pages.back().empty() || pages.back()[0].empty()))
        pages.pop_back();
    return pages;
}

// The Minute of every data line (16 columns, the first two numbers), in page order.
std::vector<int> DataMinutes(const std::vector<std::vector<std::string>>& pages) {
    static const std::regex data(R"(^\s*(\d+)\s+\d+\s+-?\d+\s+-?\d+\s+\d+\s+\d+\s+-?\d+.*)");
    std::vector<int> minutes;
    std::smatch m;
    for (const auto& page : pages) {
        for (const auto& line : page) {
            if (std::regex_match(line, m, data))
                minutes.push_back(std::stoi(m[1]));
        }
    }
    return minutes;
}

// "Seite k von P" of every page, as (k, P).
std::vector<std::pair<int, int>> PageLines(const std::vector<std::vector<std::string>>& pages) {
    static const std::regex pageLine(R"(.*Zeitraster:\s+\d+\s+Min\s+Seite\s+(\d+)\s+von\s+(\d+)\s*)");
    std::vector<std::pair<int, int>> out;
    std::smatch m;
    for (const auto& page : pages) {
        for (const auto& line : page) {
            if (std::regex_match(line, m, pageLine))
                out.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
        }
    }
    return out;
}

class PrintCommandTest : public ::testing::Test {
  protected:
    PrintCommandTest() { CreateFolderTree(ctx().paths); }
    Context& ctx() { return *tc.ctx; }

    // A protocol of the given number of data lines, written by the recorder.
    fs::path Record(int dataLines) {
        InstallationEntry entry;
        entry.installationType = 1;
        entry.ipOctet = 101;
        entry.controllerAddress = 1;
        ctx().table.SetEntry(0, entry);
        ProtocolRecorder prot(ctx());
        StatusRecord s;
        s.programState = 3;
        s.programNumber = 4;
        s.stepNumber = 1;
        s.controllerVariant = 1;
        s.analogValue[0] = 7250;  // 73 C = 163 F
        s.coreSetpoint = 6000;
        // The first tick opens the protocol; step minutes of 0 write no line. Then every change
        // of the step minutes writes one.
        for (int m = 0; m <= dataLines; ++m) {
            s.stepMinutes = static_cast<std::uint8_t>(m == 0 ? 0 : 1 + m % 2);
            ctx().Record(0).status.Store(s);
            prot.Tick(0);
        }
        return prot.OpenProtocolPath(0);
    }

    test::CommandOutput Ctl(const std::string& args) {
        return test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " +
                                test::Quoted(ctx().paths.Root().string()) + " " + args + " 2>/dev/null");
    }

    test::TestContext tc;
    fs::path pdf = tc.dir.Path() / "out.pdf";
};

std::vector<int> Range(int first, int last, int step) {
    std::vector<int> out;
    for (int m = first; m <= last; m += step)
        out.push_back(m);
    return out;
}

TEST_F(PrintCommandTest, GridFivePrintsTheGridLinesAndTheLastOnOnePage) {
    const fs::path protocol = Record(23);
    ASSERT_EQ(Ctl("protocol print " + test::Quoted(protocol.string()) + " --grid 5 --pdf " +
                  test::Quoted(pdf.string()))
                  .code,
              0);
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PageLines(pages), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(DataMinutes(pages), (std::vector<int>{1, 6, 11, 16, 21, 23}));
}

// A day of recording on grid 1: every line once, in order, over pages numbered 1..P of P.
TEST_F(PrintCommandTest, LongProtocolRunsOverPagesWithEveryLineOnce) {
    const fs::path protocol = Record(1440);
    ASSERT_EQ(Ctl("protocol print " + test::Quoted(protocol.filename().string()) + " --grid 1 --pdf " +
                  test::Quoted(pdf.string()))
                  .code,
              0);
    const auto pages = PdfPages(pdf);
    ASSERT_GT(pages.size(), 10u);
    std::vector<std::pair<int, int>> expected;
    for (int k = 1; k <= static_cast<int>(pages.size()); ++k)
        expected.emplace_back(k, static_cast<int>(pages.size()));
    EXPECT_EQ(PageLines(pages), expected);
    EXPECT_EQ(DataMinutes(pages), Range(1, 1440, 1));
}

TEST_F(PrintCommandTest, FahrenheitConvertsThePrintedTemperatures) {
    const fs::path protocol = Record(3);
    ASSERT_EQ(Ctl("protocol print " + test::Quoted(protocol.string()) + " --fahrenheit --pdf " +
                  test::Quoted(pdf.string()))
                  .code,
              0);
    const auto pages = PdfPages(pdf);
    static const std::regex first(R"(^\s*1\s+1\s+163\s+.*)");
    bool found = false;
    for (const auto& line : pages.at(0))
        found = found || std::regex_match(line, first);
    EXPECT_TRUE(found);
}

TEST_F(PrintCommandTest, ProtocolWithoutDataLinesWritesNoFile) {
    const fs::path protocol = Record(0);
    const auto run =
        Ctl("protocol print " + test::Quoted(protocol.string()) + " --pdf " + test::Quoted(pdf.string()));
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("no data lines"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintCommandTest, FirstPrintWritesTheDefaultPageSetup) {
    const fs::path setup = ctx().paths.Status() / "LASTPAGESETUP";
    ASSERT_FALSE(fs::exists(setup));
    ASSERT_EQ(
        Ctl("protocol print " + test::Quoted(Record(2).string()) + " --pdf " + test::Quoted(pdf.string()))
            .code,
        0);
    EXPECT_EQ(fs::file_size(setup), 84u);
}

TEST_F(PrintCommandTest, UnreadableProtocolFailsWithoutAFile) {
    const auto run = Ctl("protocol print " + test::Quoted(ctx().paths.Logs().string()) + " --pdf " +
                         test::Quoted(pdf.string()));
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintCommandTest, PdfThatCannotBeWrittenFails) {
    const fs::path protocol = Record(2);
    const fs::path nowhere = tc.dir.Path() / "missing" / "out.pdf";
    EXPECT_EQ(
        Ctl("protocol print " + test::Quoted(protocol.string()) + " --pdf " + test::Quoted(nowhere.string()))
            .code,
        1);
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The disk fills up while the pages are written: the command fails and the PDF of an earlier
// print stays as it was.
TEST_F(PrintCommandTest, FullDiskFailsAndKeepsTheEarlierPdf) {
    const fs::path protocol = Record(2);
    std::ofstream(pdf, std::ios::binary) << "earlier print";
    // LASTPAGESETUP is written before the limit, so that only the PDF meets it.
    PrintSetupFiles(ctx().paths, ctx().texts, ctx().op).LoadPageSetup(true);
    auto Entries = [this] {
        return std::distance(fs::directory_iterator(tc.dir.Path()), fs::directory_iterator());
    };
    const auto before = Entries();
    test::CommandOutput run;
    {
        test::FileSizeLimit limit(4096);  // far less than any PDF page
        run =
            Ctl("protocol print " + test::Quoted(protocol.string()) + " --pdf " + test::Quoted(pdf.string()));
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(FileText(pdf), "earlier print");
    EXPECT_EQ(Entries(), before) << "no temporary file is left";
}

// A FIFO or a device at the PDF's name is refused at once: no wait for a reader, no success
// for pages that went nowhere, and the FIFO or link stays.
TEST_F(PrintCommandTest, PdfNameThatIsNoFileFailsAtOnce) {
    const fs::path protocol = Record(2);
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { return test::MakeFifo(p); }},
        {"link to /dev/null",
         [](const fs::path& p) {
             std::error_code ec;
             fs::create_symlink("/dev/null", p, ec);
             return !ec;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(pdf);
        ASSERT_TRUE(c.make(pdf));
        int code = 0;
        EXPECT_TRUE(test::ReturnsWithoutWaitingOn(pdf, [&] {
            code = Ctl("protocol print " + test::Quoted(protocol.string()) + " --pdf " +
                       test::Quoted(pdf.string()))
                       .code;
        }));
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(fs::is_regular_file(pdf));
    }
}

// A PDF named like the file printed (a slip on the command line) fails and leaves the protocol
// or program file as it was, under its own name and through a link to it.
TEST_F(PrintCommandTest, PdfNamedLikeThePrintedFileLeavesThatFile) {
    const fs::path protocol = Record(2);
    const fs::path program = tc.dir.Path() / "t.PRG";
    ASSERT_EQ(Ctl("program init --model 4700 " + test::Quoted(program.string())).code, 0);
    const fs::path link = tc.dir.Path() / "link.pdf";
    fs::create_symlink(program, link);
    struct Case {
        fs::path printed;
        std::string command;
        fs::path pdf;
    };
    const Case cases[] = {
        {protocol, "protocol print " + test::Quoted(protocol.string()), protocol},
        {protocol, "protocol print " + test::Quoted(protocol.filename().string()), protocol},
        {program, "program print " + test::Quoted(program.string()) + " --model 4700 --program 1", program},
        {program, "program print " + test::Quoted(program.string()) + " --model 4700 --program 1", link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " --pdf " + c.pdf.string());
        const std::string before = FileText(c.printed);
        EXPECT_EQ(Ctl(c.command + " --pdf " + test::Quoted(c.pdf.string())).code, 1);
        EXPECT_EQ(FileText(c.printed), before);
    }
}

// The Toka 2700 shows four steps of program 99; the print shows those rows and no more.
TEST_F(PrintCommandTest, ProgramPrintShowsTheRowsThePageShows) {
    const std::string file = (tc.dir.Path() / "t.PG1").string();
    ASSERT_EQ(Ctl("program init --model 2700 " + test::Quoted(file)).code, 0);
    ASSERT_EQ(Ctl("program print " + test::Quoted(file) + " --model 2700 --program 99 --pdf " +
                  test::Quoted(pdf.string()))
                  .code,
              0);
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    static const std::regex row(R"(^\s*(\d)\s+\S.*)");
    static const std::regex pageLine(R"(.*Seite 1 von 1\s*)");
    std::vector<int> steps;
    int pageLines = 0;
    std::smatch m;
    for (const auto& line : pages[0]) {
        if (std::regex_match(line, m, row))
            steps.push_back(std::stoi(m[1]));
        pageLines += std::regex_match(line, pageLine) ? 1 : 0;
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pageLines, 1);
}

// A fresh program holds one step.
TEST_F(PrintCommandTest, OneStepProgramPrintsPageOneOfOne) {
    const std::string file = (tc.dir.Path() / "t.PRG").string();
    ASSERT_EQ(Ctl("program init --model 4700 " + test::Quoted(file)).code, 0);
    ASSERT_EQ(Ctl("program print " + test::Quoted(file) + " --model 4700 --program 5 --pdf " +
                  test::Quoted(pdf.string()))
                  .code,
              0);
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    bool found = false;
    for (const auto& line : pages[0])
        found = found || line.find("Seite 1 von 1") != std::string::npos;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kalvent
