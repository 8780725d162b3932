// kalventctl report: the figures on stdout, the exit codes, and the text of the report PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// A batch of program 7: core 68, 72, 73, 74 in Minutes 1..4, a gap of three minutes, 75 at
// Minute 8; P (Tref 70, z 10) = 0.631 + 1.585 + 1.995 + 2.512 + 3.162 = 9.89: the three minutes
// of the gap earn nothing.
const char* const kProtocol =
    "Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung\r\n"
    "3\tRauchanlage 1\t12\t12.12.2026\t10:15:00\t7\tKochschinken             \r\n"
    "Batch: 4711\tProd.: 815\r\n"
    "\r\n"
    "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/FW\tRE1-Ist\tRE2-Ist\t"
    "Kat-Ist\tFort.\tStd/Min\tFunktion\r\n";

std::string Data(int minute, int step, int core) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%6d\t%d\t80\t85\t66\t70\t%d\t72\t0\tOhne            \t156\t0\t235\t+Kerntemperatur \t  "
                  "0:%02d\tKochen\r\n",
                  minute, step, core, minute % 60);
    return buf;
}

class ReportCommandTest : public ::testing::Test {
  protected:
    ReportCommandTest() {
        std::ofstream out(protocol, std::ios::binary);
        out << kProtocol << Data(1, 1, 68) << Data(2, 1, 72) << Data(3, 2, 73) << Data(4, 2, 74)
            << Data(8, 3, 75);
        fs::create_directories(root / "CFG");
    }

    test::CommandOutput Ctl(const std::string& args) {
        return test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(root.string()) +
                                " report " + args + " 2>/dev/null");
    }

    static std::map<std::string, std::string> Figures(const std::string& out) {
        std::map<std::string, std::string> figures;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto colon = line.find(": ");
            if (colon != std::string::npos)
                figures.emplace(line.substr(0, colon), line.substr(colon + 2));
        }
        return figures;
    }

    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    test::TempDir dir;
    fs::path root = dir.Path() / "Kalvent";
    fs::path protocol = dir.Path() / "E3_121226_101500.XLS";
    fs::path pdf = dir.Path() / "report.pdf";
};

// The plant's criteria file is used by default, a named one instead of it; the exit code is 0
// whatever the verdict.
TEST_F(ReportCommandTest, FiguresAndVerdictOnStdout) {
    struct Case {
        std::string plantCriteria;
        std::string options;
        std::string verdict;
        std::string minutesAtTarget;
    } cases[] = {
        {"", "", "keine Kriterien", "-"},
        {"7 72 4\n", "", "erfüllt", "4"},
        {"7 72 4 20\n", "", "nicht erfüllt", "4"},
        {"7 72 4\n", "--criteria " + test::Quoted((dir.Path() / "other.txt").string()), "nicht erfüllt", "2"},
    };
    WriteFile(dir.Path() / "other.txt", "# stricter\n7 74 4\n");
    for (const Case& c : cases) {
        fs::remove(root / "CFG" / "Kriterien.txt");
        if (!c.plantCriteria.empty())
            WriteFile(root / "CFG" / "Kriterien.txt", c.plantCriteria);
        const auto r = Ctl(test::Quoted(protocol.string()) + " " + c.options);
        ASSERT_EQ(r.code, 0) << c.plantCriteria << c.options;
        const auto f = Figures(r.out);
        EXPECT_EQ(f.at("verdict"), c.verdict) << c.plantCriteria << c.options;
        EXPECT_EQ(f.at("minutes_at_target"), c.minutesAtTarget) << c.plantCriteria << c.options;
        EXPECT_EQ(f.at("core_max"), "75");
        EXPECT_EQ(f.at("p_value"), "9.9");
        EXPECT_EQ(f.at("gaps"), "3");
    }
}

TEST_F(ReportCommandTest, UnreadableProtocolOrCriteriaExitTwo) {
    EXPECT_EQ(Ctl(test::Quoted((dir.Path() / "missing.XLS").string())).code, 2);
    EXPECT_EQ(Ctl(test::Quoted(dir.Path().string())).code, 2);
    // A file of something else is not an empty batch.
    WriteFile(dir.Path() / "notes.XLS", "Einkauf\nSalz 20 kg\nPfeffer 2 kg\n");
    EXPECT_EQ(Ctl(test::Quoted((dir.Path() / "notes.XLS").string())).code, 2);
    EXPECT_EQ(
        Ctl(test::Quoted(protocol.string()) + " --criteria " + test::Quoted((dir.Path() / "none").string()))
            .code,
        2);
    // Bad lines of a criteria file are told on stderr; the good ones still give a verdict.
    WriteFile(root / "CFG" / "Kriterien.txt", "7 zweiundsiebzig 4\n7 72 4\n");
    const auto r =
        test::RunCommand(std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(root.string()) +
                         " report " + test::Quoted(protocol.string()) + " 2>&1");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("line 1: core target 'zweiundsiebzig' is not a temperature"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("verdict: erfüllt"), std::string::npos) << r.out;
}

// The page carries the head, the figures and the verdict as text.
TEST_F(ReportCommandTest, PdfShowsHeadFiguresAndVerdict) {
    WriteFile(root / "CFG" / "Kriterien.txt", "7 72 4 10\n");
    ASSERT_EQ(Ctl(test::Quoted(protocol.string()) + " --fahrenheit --pdf " + test::Quoted(pdf.string())).code,
              0);
    const test::CommandOutput text =
        test::RunCommand("pdftotext -layout " + test::Quoted(pdf.string()) + " -");
    ASSERT_EQ(text.code, 0) << "pdftotext (poppler-utils) is needed";
    for (const char* expected :
         {"Urteil: nicht erfüllt", "Rauchanlage 1", "Kochschinken", "4711", "815", "12.12.2026 10:15:00",
          "12.12.2026 10:23:00", "167.0 °F", "161.6 °F", "9.9", "Minuten am Ziel", "Lücken (Min fehlen)",
          // The chart marks the minutes without lines.
          "Lücke 5-7"}) {
        EXPECT_NE(text.out.find(expected), std::string::npos) << expected << "\n" << text.out;
    }
    EXPECT_EQ(text.out.find("Urteil: erfüllt"), std::string::npos);
}

}  // namespace
}  // namespace kalvent
