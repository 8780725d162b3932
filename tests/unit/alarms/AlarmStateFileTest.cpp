// The alarm list's file: a round trip, damaged files, and names held by no regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alarms/AlarmStateFile.h"
#include "support/FifoGuard.h"
#include "support/FileBytes.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Saves alarm lists through AlarmStateFile and loads them again, from whole files, from damaged
// ones and from names held by something other than a regular file. AlarmStateText gives the exact
// bytes of a list, which serve both to compare lists and as raw material for the damage. A load
// hands back the alarms it could read, the next id and a problem text, and what it met at the path
// bears on whether a later Save may replace it. The alarms come from this builder, which fills
// fields with values unlike their defaults, so that one lost on the way shows.
Alarm Listed(long long id, AlarmState state) {
    Alarm a;
    a.id = id;
    a.source = {"charge", 12, "E12_0003.XLS"};
    a.kind = AlarmKind::BatchVerdict;
    a.priority = 1;
    a.state = state;
    a.conditionActive = state != AlarmState::ReturnedUnacknowledged;
    a.raises = 41;
    a.untoldRaises = 40;
    a.returnTold = true;
    a.value = "Charge 4711: 5 von 10 min bei 72.0 °C";
    a.raisedAt = {2026, 12, 31, 23, 59, 59};
    return a;
}

// One alarm in each of four states, with ids rising from 3 to 9, so 10 is the smallest next id
// that fits. The note holds a tab, a backslash and a line end, all of which have a meaning in a
// file of tabbed lines.
std::vector<Alarm> EveryState() {
    std::vector<Alarm> alarms{Listed(3, AlarmState::ActiveUnacknowledged),
                              Listed(5, AlarmState::ActiveAcknowledged),
                              Listed(8, AlarmState::ReturnedUnacknowledged), Listed(9, AlarmState::Shelved)};
    alarms[1].acknowledgedBy = "service";
    alarms[1].acknowledgedAt = LocalTime{2027, 1, 1, 0, 0, 1};
    alarms[1].note = "Fühler\tgetauscht\\neu\nzweite Zeile";
    alarms[3].source = {"aufzeichnung frei_mb=500", 0, "speicher"};
    alarms[3].kind = AlarmKind::RecordAtRisk;
    alarms[3].shelvedBy = "2";
    alarms[3].shelveReason = "Platte wird getauscht";
    alarms[3].shelvedUntil = {2027, 1, 1, 8, 0, 0};
    return alarms;
}

// Each test gets a new folder. The path is built from dir, so dir has to stay declared first.
struct StateFile : ::testing::Test {
    test::TempDir dir;
    fs::path path = dir.Path() / "ALARMSTATES";
    std::string problem;
    std::string error;
};

TEST_F(StateFile, RoundTripKeepsEveryField) {
    AlarmStateFile file(path);
    ASSERT_TRUE(file.Save(EveryState(), 10, error)) << error;
    AlarmStateFile again(path);
    const SavedAlarms saved = again.Load(problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(saved.nextId, 10);
    // Comparing the two texts covers all fields the file holds in one check. A few fields are read
    // directly below, since a field missing from the text would be missing on both sides here.
    EXPECT_EQ(AlarmStateText(saved.alarms, saved.nextId), AlarmStateText(EveryState(), 10));
    ASSERT_EQ(saved.alarms.size(), 4u);
    EXPECT_EQ(saved.alarms[1].note, EveryState()[1].note)
        << "tabs, backslashes and line ends stay in their field";
    EXPECT_EQ(saved.alarms[3].shelvedUntil.hour, 8);
    EXPECT_TRUE(AlarmStateFile(dir.Path() / "missing").Load(problem).alarms.empty());
    EXPECT_EQ(problem, "") << "a missing file is a first start";
}

// The damage gets the text of a whole file and returns the bytes to put on disk. alarmsTaken is
// the number of alarms that must still be read from them.
struct Damage {
    const char* name;
    std::string (*damage)(const std::string& whole);
    const char* problem;
    std::size_t alarmsTaken;
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base.
class DamagedStateFile : public StateFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStateFile, IsToldTakesWhatItCanAndIsKeptBeforeItIsReplaced) {
    const std::string bytes = GetParam().damage(AlarmStateText(EveryState(), 10));
    test::WriteFileBytes(path, bytes);
    AlarmStateFile file(path);
    const SavedAlarms saved = file.Load(problem);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
    EXPECT_NE(problem.find("ALARMSTATES.damaged"), std::string::npos) << problem;
    EXPECT_EQ(saved.alarms.size(), GetParam().alarmsTaken);
    // The next id must lie above the last alarm taken, even where the saved one could not be
    // relied on, or a new alarm could get an id already in the list.
    EXPECT_GE(saved.nextId, saved.alarms.empty() ? 1 : saved.alarms.back().id + 1);
    // The copy must be there right after the load, before Save replaces the original, and must
    // match the damaged bytes exactly.
    EXPECT_EQ(test::ReadFileBytes(dir.Path() / "ALARMSTATES.damaged"), bytes);
    EXPECT_TRUE(file.Save(saved.alarms, saved.nextId, error)) << error;
}

// The garbage holds a zero byte, so its length of 13 is given. Without it the string would end at
// that byte.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStateFile,
    ::testing::Values(Damage{"Empty", [](const std::string&) { return std::string(); }, "is empty", 0},
                      Damage{"Garbage",
                             [](const std::string&) { return std::string("\x01\x02 not\0 ours\n", 13); },
                             "is no alarm state file", 0},
                      Damage{"CutInAnAlarmLine",
                             [](const std::string& w) {
                                 // Finds the second alarm line by searching on from just after the
                                 // start of the first, and cuts 20 characters into it, so one
                                 // whole alarm is left.
                                 return w.substr(0, w.find("\nalarm\t", w.find("\nalarm\t") + 1) + 20);
                             },
                             "is cut short", 1},
                      Damage{"CutBeforeTheEnd",
                             [](const std::string& w) { return w.substr(0, w.find("end\t")); },
                             "is cut short", 4},
                      Damage{"BadLine",
                             [](const std::string& w) {
                                 std::string d = w;
                                 return d.replace(d.find("\tactive-acknowledged\t"), 21, "\tquittiert\t");
                             },
                             "line 4 is no alarm", 3},
                      Damage{"SameIdTwice",
                             [](const std::string& w) {
                                 std::string d = w;
                                 return d.replace(d.find("alarm\t8\t"), 8, "alarm\t3\t");
                             },
                             "line 5 is no alarm", 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

#ifndef _WIN32  // FIFOs, and links without a privilege, are POSIX
// make puts something at the state file's path, with the test folder passed along for the link's
// target. type is what must still be there after a refused save.
struct Occupant {
    const char* name;
    void (*make)(const fs::path& at, const fs::path& folder);
    const char* what;
    fs::file_type type;
};

class StateFileName : public StateFile, public ::testing::WithParamInterface<Occupant> {};

TEST_P(StateFileName, HeldByNoRegularFileIsToldNotWaitedOnAndNotReplaced) {
    const fs::path elsewhere = dir.Path() / "elsewhere";
    // The file next door is a whole, valid alarm list. If the link were followed, four alarms
    // would be loaded, so the empty list expected below shows that it was not.
    std::string whole = AlarmStateText(EveryState(), 10);
    test::WriteFileBytes(elsewhere, whole);
    GetParam().make(path, dir.Path());
    AlarmStateFile file(path);
    SavedAlarms saved;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and an engine
    // doing that would hang at its start.
    EXPECT_TRUE(test::FinishesWithoutWaiting([&] { saved = file.Load(problem); }, path));
    EXPECT_TRUE(saved.alarms.empty());
    EXPECT_NE(problem.find(GetParam().what), std::string::npos) << problem;
    EXPECT_FALSE(file.Save({Listed(1, AlarmState::ActiveUnacknowledged)}, 2, error));
    EXPECT_NE(error.find("not saved until it is removed"), std::string::npos) << error;
    // symlink_status looks at the name itself. status would follow the link and report the regular
    // file behind it.
    EXPECT_EQ(fs::symlink_status(path).type(), GetParam().type) << "what was there is there still";
    // A save written through the link would have changed this file.
    EXPECT_EQ(test::ReadFileBytes(elsewhere), whole);

    // The same AlarmStateFile object is used again, so a refusal must not stick: once the name is
    // free, saving works without a new load.
    fs::remove(path);
    EXPECT_TRUE(file.Save({Listed(1, AlarmState::ActiveUnacknowledged)}, 2, error))
        << "the name is free again";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateFileName,
    ::testing::Values(
        Occupant{"Fifo", [](const fs::path& at, const fs::path&) { ASSERT_TRUE(test::MakeFifo(at)); },
                 "is a FIFO", fs::file_type::fifo},
        Occupant{"Folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
                 "is a folder", fs::file_type::directory},
        Occupant{
            "Link",
            [](const fs::path& at, const fs::path& folder) { fs::create_symlink(folder / "elsewhere", at); },
            "is a symbolic link", fs::file_type::symlink}),
    [](const auto& tc) { return std::string(tc.param.name); });
#endif  // !_WIN32

}  // namespace
}  // namespace kalvent
