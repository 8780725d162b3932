// kalvent2 --headless copies every protocol line into the protocol database while tokasim runs
// batches. The database goes away in the middle of a batch (a PostgreSQL server stopped, a SQLite
// file locked by another writer for longer than the program waits) and comes back: in the end
// each line of each protocol file is in the database exactly once, and `kalventctl db rebuild` of
// the same files, into the same database or a fresh one, gives the same rows. So it is too when
// the program is killed during the outage and started again once the database is back.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DatabaseFixture.h"
#include "database/ProtocolRebuild.h"
#include "support/FileBytes.h"
#include "support/HeadlessSimProcesses.h"
#include "support/RunCommand.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::WaitUntil;

// This file's ports: PostgreSQL 40000..40099 and 44400..44499; the plants from 40100 (SQLite),
// 40200, 44000 (SQLite) and 44100.
struct Ports {
    int firstServer;
    int lastServer;
    int sqlitePlant;
    int postgresPlant;
};
constexpr Ports kOutagePorts{40000, 40099, 40100, 40200};
constexpr Ports kKillPorts{44400, 44499, 44000, 44100};
// What the operator is told when the database takes no lines.
constexpr const char* kNotTaken = "Die Protokolldatenbank nimmt keine Zeilen an";

// The protocol files of both installations, as names relative to the data root.
std::vector<std::pair<int, std::string>> ProtocolFiles(const DataPaths& paths) {
    std::vector<std::pair<int, std::string>> files;
    for (int installation : {1, 2}) {
        std::error_code ec;
        for (fs::directory_iterator it(paths.ProtocolFolder(installation), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() == ".XLS")  // not the seals beside them
                files.emplace_back(installation, fs::relative(it->path(), paths.Root()).generic_string());
        }
    }
    return files;
}

std::size_t LinesInFile(const DataPaths& paths, int installation, const std::string& file) {
    ProtocolFileCopy copy;
    return ReadProtocolCopy(paths.Root(), installation, file, copy) ? copy.lines.size() : 0;
}

// Differences between the protocol files and their copies in the database; empty when every
// complete line of every file is stored once, numbered from 1, with its bytes as written.
std::string Mismatches(ProtocolDatabase& db, const DataPaths& paths) {
    std::string found;
    const auto files = ProtocolFiles(paths);
    if (files.size() < 2)
        return "fewer than two protocol files";
    for (const auto& [installation, file] : files) {
        ProtocolFileCopy copy;
        if (!ReadProtocolCopy(paths.Root(), installation, file, copy)) {
            found += file + ": unreadable\n";
            continue;
        }
        std::vector<std::pair<std::uint64_t, std::string>> stored;
        std::string error;
        if (!db.Lines(installation, file, stored, error))
            return error;
        if (stored.size() != copy.lines.size())
            found += file + ": " + std::to_string(stored.size()) + " lines stored, " +
                     std::to_string(copy.lines.size()) + " in the file\n";
        for (std::size_t k = 0; k < std::min(stored.size(), copy.lines.size()); ++k) {
            if (stored[k].first != k + 1 || stored[k].second != copy.lines[k]) {
                found += file + ": line " + std::to_string(k + 1) + " differs\n";
                break;
            }
        }
    }
    return found;
}

// Holds the SQLite file's write lock from another connection, as a second writer would.
class SqliteWriteLock {
  public:
    explicit SqliteWriteLock(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 10000);
            held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    ~SqliteWriteLock() {
        if (held_)
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    SqliteWriteLock(const SqliteWriteLock&) = delete;
    SqliteWriteLock& operator=(const SqliteWriteLock&) = delete;
    bool Held() const { return held_; }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Two installations running a program under tokasim, kalvent2 --headless copying their protocols
// into a database of the test's kind, and the outage of that database.
struct CopyPlant {
    CopyPlant(const std::string& kind, const Ports& ports)
        : kind_(kind),
          ports_(ports),
          p(dir_.Path(), "1 4700 direct program=1\n2 2700 direct program=1\n",
            kind == "sqlite" ? ports.sqlitePlant : ports.postgresPlant),
          url(kind == "sqlite" ? "sqlite:" + SqliteFile().string() : "") {}

    // Empty when it runs, else why the test is skipped or fails.
    std::string Start(bool& skip) {
        skip = false;
        if (kind_ == "postgresql") {
            if (std::string why = test::PostgresServer::Unavailable(); !why.empty()) {
                skip = true;
                return why;
            }
            server_ =
                std::make_unique<test::PostgresServer>(dir_.Path(), ports_.firstServer, ports_.lastServer);
            if (!server_->Error().empty() || !server_->Start())
                return server_->Error();
            test::WritePasswordFile(p.paths.Root(), test::PostgresServer::kPassword);
            url = server_->Url();
        }
        std::string errors;
        if (p.WriteTable(errors) != 0)
            return errors;
        p.Start("120", {"--db", url});
        if (!WaitUntil([&] { return Running(1) && Running(2); }, 5000ms))
            return "the programs did not start";
        // Both batches have a few lines, the first of them in the database.
        if (!WaitUntil([&] { return LinesOfOne() >= 3; }, 15000ms))
            return "no protocol lines";
        return {};
    }

    bool Running(int installation) {
        return p.Control("status " + std::to_string(installation)).find("state=3") != std::string::npos;
    }
    std::size_t LinesOfOne() {
        const auto files = ProtocolFiles(p.paths);
        return files.empty() ? std::size_t{0}
                             : LinesInFile(p.paths, files.front().first, files.front().second);
    }
    bool Told() { return p.engine->Stderr().find(kNotTaken) != std::string::npos; }

    // The server stopped, or the SQLite file locked by another writer; false when that failed.
    bool BeginOutage() {
        if (server_) {
            server_->Stop();
            return true;
        }
        lock_ = std::make_unique<SqliteWriteLock>(SqliteFile());
        return lock_->Held();
    }
    std::string EndOutage() {
        lock_.reset();
        return server_ && !server_->Start() ? server_->Error() : std::string();
    }

    // kalvent2 started again on the same data root and database.
    void RestartEngine() {
        std::vector<std::string> args = test::HeadlessEngineArgs(p.paths, p.base);
        args.insert(args.end(), {"--db", url});
        p.engine = std::make_unique<test::ChildProcess>(KALVENT2_BIN, args, dir_.Path());
    }

    // Waits for both batches to end and every line to be in the database; the differences when
    // they are not.
    std::string WaitAllStored(std::unique_ptr<ProtocolDatabase>& db) {
        if (!WaitUntil([&] { return !Running(1) && !Running(2); }, 120000ms))
            return "the batches did not end";
        std::string error;
        db = OpenDatabase(url, p.paths.Root(), error);
        if (!db)
            return error;
        std::string last;
        WaitUntil([&] { return (last = Mismatches(*db, p.paths)).empty(); }, 90000ms);
        return last;
    }

    // The orderly end of both programs.
    void Stop() {
        p.engine->Signal(SIGTERM);
        EXPECT_EQ(p.engine->Wait(10000ms), 0) << p.engine->Stderr();
        p.sim->Signal(SIGTERM);
        EXPECT_EQ(p.sim->Wait(5000ms), 0) << p.sim->Stderr();
    }

    const fs::path& Dir() const { return dir_.Path(); }
    fs::path SqliteFile() const { return dir_.Path() / "copy.sqlite"; }

    test::TempDir dir_;
    std::string kind_;
    Ports ports_;
    test::HeadlessSimProcesses p;
    std::string url;
    std::unique_ptr<test::PostgresServer> server_;
    std::unique_ptr<SqliteWriteLock> lock_;
};

class DatabaseCopyWithSim : public ::testing::TestWithParam<const char*> {
  protected:
    // The plant of the test's kind running; false when the test is skipped or failed instead.
    bool StartPlant(const Ports& ports) {
        plant_ = std::make_unique<CopyPlant>(GetParam(), ports);
        bool skip = false;
        const std::string why = plant_->Start(skip);
        if (why.empty())
            return true;
        if (skip)
            [&] { GTEST_SKIP() << why; }();
        else
            ADD_FAILURE() << why;
        return false;
    }
    std::unique_ptr<CopyPlant> plant_;
};

TEST_P(DatabaseCopyWithSim, EveryLineIsStoredOnceAfterAnOutageDuringTheBatch) {
    if (!StartPlant(kOutagePorts))
        return;
    CopyPlant& plant = *plant_;
    test::HeadlessSimProcesses& p = plant.p;
    const DataPaths& paths = p.paths;
    const std::string& url = plant.url;

    // The outage, in the middle of the batches: it lasts until the program has told the operator
    // that the database takes no lines (a store that waits out the lock fails after 10 s).
    const std::size_t before = plant.LinesOfOne();
    {
        ASSERT_TRUE(plant.BeginOutage());
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(WaitUntil([&] { return plant.Told(); }, 30000ms)) << p.engine->Stderr();
        ASSERT_TRUE(plant.Running(1)) << "the outage falls into the batch";
        ASSERT_GT(plant.LinesOfOne(), before) << "the recorder went on writing meanwhile";
    }
    const std::string restarted = plant.EndOutage();
    ASSERT_EQ(restarted, "");

    // Both batches run to their end; then every line reaches the database.
    std::unique_ptr<ProtocolDatabase> db;
    EXPECT_EQ(plant.WaitAllStored(db), "");
    ASSERT_TRUE(db);

    plant.Stop();
    EXPECT_EQ(Mismatches(*db, paths), "");
    const std::string stderrText = p.engine->Stderr();
    std::size_t tellings = 0;
    for (std::size_t at = stderrText.find(kNotTaken); at != std::string::npos;
         at = stderrText.find(kNotTaken, at + 1))
        ++tellings;
    EXPECT_EQ(tellings, 1u) << "the operator is told of the outage once: " << stderrText;

    // The rebuild from the same files changes nothing, and a fresh database made from the files
    // holds the same rows as the one filled line by line.
    const std::string copied = test::Everything(*db);
    const std::string fresh = "sqlite:" + (plant.Dir() / "rebuilt.sqlite").string();
    for (const std::string& target : {url, fresh}) {
        const test::CommandOutput rebuild = test::RunCommand(
            std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(paths.Root().string()) +
            " db rebuild --db " + test::Quoted(target) + " 2>&1");
        EXPECT_EQ(rebuild.code, 0) << rebuild.out;
    }
    EXPECT_EQ(test::Everything(*db), copied);
    std::string error;
    std::unique_ptr<ProtocolDatabase> rebuilt = OpenDatabase(fresh, paths.Root(), error);
    ASSERT_TRUE(rebuilt) << error;
    EXPECT_EQ(test::Everything(*rebuilt), copied);
}

// The program is killed (as by a power cut) while the database takes no lines, and the lines it
// held for the database in memory die with it; the protocol files keep them. Started again once
// the database is back, it finds them there.
TEST_P(DatabaseCopyWithSim, NoLineIsLostWhenTheProgramIsKilledDuringAnOutage) {
    if (!StartPlant(kKillPorts))
        return;
    CopyPlant& plant = *plant_;
    test::HeadlessSimProcesses& p = plant.p;

    ASSERT_TRUE(plant.BeginOutage());
    ASSERT_TRUE(WaitUntil([&] { return plant.Told(); }, 30000ms)) << p.engine->Stderr();
    // Lines go on reaching the files while the program tries the database again (and waits for
    // its lock); a few seconds later it is killed in the middle of that.
    const std::size_t told = plant.LinesOfOne();
    ASSERT_TRUE(WaitUntil([&] { return plant.LinesOfOne() >= told + 8; }, 15000ms));
    p.engine->Kill();
    p.engine->Wait(10000ms);
    ASSERT_TRUE(plant.Running(1)) << "the kill falls into the batch";
    ASSERT_EQ(plant.EndOutage(), "");

    plant.RestartEngine();
    std::unique_ptr<ProtocolDatabase> db;
    EXPECT_EQ(plant.WaitAllStored(db), "");
    plant.Stop();
    if (db) {
        EXPECT_EQ(Mismatches(*db, p.paths), "");
    }
    // The journal says when the database was made whole from the files.
    std::string journal;
    std::error_code ec;
    for (fs::directory_iterator it(p.paths.Logs() / "JOURNAL", ec), end; !ec && it != end; it.increment(ec))
        journal += test::ReadFileBytes(it->path());
    EXPECT_NE(journal.find("database copy completed from protocols"), std::string::npos) << journal;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DatabaseCopyWithSim, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<const char*>& kind) {
                             return std::string(kind.param);
                         });

}  // namespace
}  // namespace kalvent
