// What a screen reader on Linux reads of the main window: kalvent2 with its window on a display of
// the test's own, polling a simulated controller, read over the accessibility bus by a pyatspi
// script, by the names an operator sees. First the live values, then, once the controller stops
// answering, the note that says since when.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DataPaths.h"
#include "sim/PlantTable.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/DesktopSession.h"
#include "support/TempDir.h"
#include "support/TestPorts.h"
#include "texts/LanguageFileWriter.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This file's ports: 45000 and up.
const int kPortBase = test::TestPort(45000);
// Debian's python3-pyatspi is installed for the system's interpreter, whatever PATH finds first.
constexpr const char* kSystemPython = "/usr/bin/python3";
// The script polls until it reads what it expects; on a loaded machine the start of the
// program, the link and the accessibility bus take their time.
constexpr const char* kReadSeconds = "60";
constexpr auto kScriptWait = 90s;

const std::string kNote = R"(keine Verbindung seit \d\d:\d\d:\d\d)";

std::string Python() {
    return fs::exists(kSystemPython) ? kSystemPython : test::DesktopSession::OnPath("python3");
}

// One thing the script is to read of a widget, named as the operator sees it: "--text" REGEX,
// "--number" VALUE, "--description" REGEX, or "--no-number".
struct Expected {
    std::string what;
    std::string widget;
    std::string shown;
};

struct Reading {
    int code;
    std::string out;
};

// The reader script with the expectations given; its exit code and what it read.
Reading ReadWindow(const fs::path& dir, const std::vector<Expected>& expected) {
    std::vector<std::string> args{READ_SHOWN_TEXT_SCRIPT, "--app", "Kalvent2", "--timeout", kReadSeconds};
    for (const Expected& e : expected) {
        args.insert(args.end(), {e.what, e.widget});
        if (!e.shown.empty())
            args.push_back(e.shown);
    }
    test::ChildProcess script(Python(), args, dir);
    const int code = script.Wait(kScriptWait);
    return {code, script.Stdout() + script.Stderr()};
}

TEST(ShownValuesOverBus, ChamberValueAndTheNoteOfALostConnectionAreRead) {
    const std::vector<std::string> missing = test::DesktopSession::MissingTools();
    std::string missingText;
    for (const auto& tool : missing)
        missingText += " " + tool;
    if (!missing.empty())
        GTEST_SKIP() << "not installed:" << missingText;
    test::TempDir dir;
    {
        test::ChildProcess probe(Python(), {READ_SHOWN_TEXT_SCRIPT, "--check"}, dir.Path());
        if (probe.Wait(30s) == 3)
            GTEST_SKIP() << "not installed: python3-pyatspi (" << probe.Stderr() << ")";
    }
    // Before any other process: the session ends last, with everything its bus started.
    test::DesktopSession session(dir.Path());
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;

    // One idle controller: its chamber stays at the ambient 20 degrees, its humidity at 50 %.
    SimConfig config;
    config.network = "127.0.48";
    config.portBase = kPortBase;
    ControllerDef c;
    c.installation = 1;
    c.model = SimModel::Toka4700;
    c.variant = DefaultVariant(c.model);
    c.reach = SimReach::Direct;
    config.controllers.push_back(c);
    SimPlant plant(config);
    ASSERT_TRUE(plant.Start(error)) << error;

    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    ASSERT_TRUE(WritePlantTable(config.controllers, paths.SysParameterFile(), error)) << error;
    // With a language file the start opens no message box.
    std::vector<std::byte> language;
    ASSERT_TRUE(MakeLanguageFile(TextStore(), LanguageFileEncoding::Utf16, language, error)) << error;
    std::ofstream(paths.LanguageFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(language.data()), static_cast<std::streamsize>(language.size()));

    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    test::ChildProcess app(
        KALVENT2_BIN,
        {"--data-root", paths.Root().string(), "--lab-root", paths.LabRoot().string(), "--network",
         "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(kPortBase)},
        dir.Path());

    // Each number display: its label as the name, the value as its text and as a number; the
    // times are no single number. The unit below the graph is read as well.
    const Reading live = ReadWindow(dir.Path(), {{"--text", "Kammer", R"(20\.00)"},
                                                 {"--number", "Kammer", "20"},
                                                 {"--text", "Feuchte", R"(50\.0)"},
                                                 {"--number", "Feuchte", "50"},
                                                 {"--text", "Zeit", R"(\s*0:00:00)"},
                                                 {"--no-number", "Zeit", ""},
                                                 {"--text", "Temperatur Einheit", "Celsius"}});
    EXPECT_EQ(live.code, 0) << live.out << "\nkalvent2:\n" << app.Stderr();

    // The controller stops answering: the display keeps its last value and says since when, in
    // its text and its description; the note takes the unit's place.
    plant.Stop();
    const Reading lost = ReadWindow(dir.Path(), {{"--text", "Kammer", R"(20\.00 \()" + kNote + R"(\))"},
                                                 {"--description", "Kammer", kNote},
                                                 {"--number", "Kammer", "20"},
                                                 {"--text", "Temperatur Einheit", kNote}});
    EXPECT_EQ(lost.code, 0) << lost.out << "\nkalvent2:\n" << app.Stderr();

    app.Signal(SIGTERM);
    EXPECT_NE(app.Wait(10s), -1) << "kalvent2 did not end on SIGTERM";
    // The bridge warns of what it cannot pass on (a value that is no number, an event for an
    // interface the widget does not offer).
    EXPECT_EQ(app.Stderr().find("qt.accessibility"), std::string::npos) << app.Stderr();
}

}  // namespace
}  // namespace kalvent
