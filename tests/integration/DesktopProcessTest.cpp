// kalvent2 with its window (offscreen) against simulated controllers: the desktop start runs the
// same link and recorder as the headless engine, and SIGTERM ends it in order.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "journal/JournalView.h"
#include "journal/KeyFile.h"
#include "plant/JournalSetup.h"
#include "platform/DataPaths.h"
#include "sim/PlantTable.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/Sanitizers.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This file's ports: 31500 and up.
constexpr int kPortBase = 31500;

bool HasFile(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file())
            return true;
    }
    return false;
}

TEST(DesktopProcess, RecordsTheRunningProgramAndEndsInOrderOnSigterm) {
    // The toolkit libraries are not built for the thread sanitizer; their own threads would be
    // reported. The link and the recorder are covered under it by the headless tests.
    if (test::kUnderThreadSanitizer)
        GTEST_SKIP() << "desktop process not checked under the thread sanitizer";
    SimConfig config;
    config.network = "127.0.48";
    config.portBase = kPortBase;
    config.timeScale = 60;
    ControllerDef c;
    c.installation = 1;
    c.model = SimModel::Toka4700;
    c.variant = DefaultVariant(c.model);
    c.reach = SimReach::Direct;
    c.program = 1;
    config.controllers.push_back(c);
    SimPlant plant(config);
    std::string error;
    ASSERT_TRUE(plant.Start(error)) << error;

    test::TempDir dir;
    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    ASSERT_TRUE(WritePlantTable(config.controllers, paths.SysParameterFile(), error)) << error;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A language file would only be read; without one the start shows its note in a message box,
    // which is the desktop behaviour but would wait for a click here.
    {
        std::ofstream language(paths.LanguageFile(), std::ios::binary);
        for (const char* s :
             {"TxtTab",     "TxtProgHead_1", "TxtSQL",    "TxtMain",       "TxtSystem",     "TxtTasten",
              "TxtAnlage",  "TxtStatus",     "TxtTK4Par", "TxtTK4ParSpan", "TxtTK4Abg",     "TxtTK4AbgSpan",
              "TxtTK4Outs", "TxtTK4Fkt",     "TxtTK4Frt", "TxtTKKPar",     "TxtTKKParSpan", "TxtTKKAbg",
              "TxtTKKOuts", "TxtTKKFkt",     "TxtTK2Par", "TxtTK2ParSpan", "TxtTK2Abg",     "TxtTK2Outs",
              "TxtTK2Fkt",  "TxtTK2Frt",     "TxtError",  "TxtContext",    "TxtDiag1"}) {
            std::string marker = s;
            marker.resize(21, '-');
            language << marker << "\r\n";
        }
    }
    test::ChildProcess app(
        KALVENT2_BIN,
        {"--data-root", paths.Root().string(), "--lab-root", paths.LabRoot().string(), "--network",
         "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(kPortBase)},
        dir.Path());

    const auto until = std::chrono::steady_clock::now() + 15s;
    while (!HasFile(paths.ProtocolFolder(1)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(HasFile(paths.ProtocolFolder(1))) << "no protocol of the running program";
    EXPECT_GT(plant.AnswerCount(1), 10u);

    const auto stopAt = std::chrono::steady_clock::now();
    app.Signal(SIGTERM);
    EXPECT_EQ(app.Wait(8s), 0);
    // The link reports its end long before the 3-second timer would.
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 2500ms);
    EXPECT_EQ(fs::file_size(paths.LastStatusFile()), 2312u);
    plant.Stop();

    // The run is in the journal, from its start to its end by the signal, and the chain holds.
    const JournalContents journal = ReadJournal(JournalFolder(paths), KeyFilePath(paths.Cfg()));
    EXPECT_EQ(journal.chain.state, JournalChainState::Intact) << journal.chain.line;
    ASSERT_GE(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries.front().event, "start");
    EXPECT_EQ(journal.entries.front().DetailText(), "mode=desktop");
    EXPECT_EQ(journal.entries.back().event, "end");
    EXPECT_EQ(journal.entries.back().DetailText(), "how=signal");
}

// Without a language file the start shows its note ("A T T E N T I O N") and waits for a click.
// The system asking the program to end (shutdown, logout) must not wait for that click.
TEST(DesktopProcess, SigtermWhileTheStartUpBoxIsOpenEndsInOrder) {
    if (test::kUnderThreadSanitizer)
        GTEST_SKIP() << "desktop process not checked under the thread sanitizer";
    test::TempDir dir;
    DataPaths paths(dir.Path() / "Kalvent", dir.Path() / "TOSMAN");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    test::ChildProcess app(
        KALVENT2_BIN,
        {"--data-root", paths.Root().string(), "--lab-root", paths.LabRoot().string(), "--network",
         "127.0.48", "--bind", "127.0.0.1", "--port-base", std::to_string(kPortBase)},
        dir.Path());
    // The note comes before the settings are loaded: while it is open no settings file exists.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(app.Running()) << app.Stderr();
    EXPECT_FALSE(fs::exists(paths.BatchNumberFile()));

    app.Signal(SIGTERM);
    EXPECT_EQ(app.Wait(8s), 0) << app.Stderr();
    EXPECT_EQ(fs::file_size(paths.LastStatusFile()), 2312u);
}

}  // namespace
}  // namespace kalvent
