// kalvent2 --headless copies every protocol line into the protocol database while tokasim runs
// batches. The database goes away in the middle of a batch (a PostgreSQL server stopped, a SQLite
// file locked by another writer for longer than the program waits) and comes back: in the end
// each line of each protocol file is in the database exactly once, and `kalventctl db rebuild` of
// the same files, into the same database or a fresh one, gives the same rows.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DatabaseFixture.h"
#include "database/ProtocolRebuild.h"
#include "support/HeadlessSimProcesses.h"
#include "support/RunCommand.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::WaitUntil;

// This file's ports: PostgreSQL 40000..40099; the plants from 40100 (SQLite) and 40200.
constexpr int kFirstServerPort = 40000;
constexpr int kLastServerPort = 40099;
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

class DatabaseCopyWithSim : public ::testing::TestWithParam<const char*> {};

TEST_P(DatabaseCopyWithSim, EveryLineIsStoredOnceAfterAnOutageDuringTheBatch) {
    const std::string kind = GetParam();
    test::TempDir dir;
    test::HeadlessSimProcesses p(dir.Path(), "1 4700 direct program=1\n2 2700 direct program=1\n",
                                 kind == "sqlite" ? 40100 : 40200);
    const DataPaths& paths = p.paths;

    std::unique_ptr<test::PostgresServer> server;
    std::string url = "sqlite:" + (dir.Path() / "copy.sqlite").string();
    if (kind == "postgresql") {
        if (const std::string why = test::PostgresServer::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
        server = std::make_unique<test::PostgresServer>(dir.Path(), kFirstServerPort, kLastServerPort);
        ASSERT_TRUE(server->Error().empty() && server->Start()) << server->Error();
        test::WritePasswordFile(paths.Root(), test::PostgresServer::kPassword);
        url = server->Url();
    }
    std::string errors;
    ASSERT_EQ(p.WriteTable(errors), 0) << errors;
    p.Start("120", {"--db", url});
    auto running = [&](int installation) {
        return p.Control("status " + std::to_string(installation)).find("state=3") != std::string::npos;
    };
    ASSERT_TRUE(WaitUntil([&] { return running(1) && running(2); }, 5000ms));
    // Both batches have a few lines, the first of them in the database.
    auto linesOfOne = [&] {
        const auto files = ProtocolFiles(paths);
        return files.empty() ? std::size_t{0} : LinesInFile(paths, files.front().first, files.front().second);
    };
    ASSERT_TRUE(WaitUntil([&] { return linesOfOne() >= 3; }, 15000ms));

    // The outage, in the middle of the batches: it lasts until the program has told the operator
    // that the database takes no lines (a store that waits out the lock fails after 10 s).
    const std::size_t before = linesOfOne();
    auto told = [&] { return p.engine->Stderr().find(kNotTaken) != std::string::npos; };
    {
        std::unique_ptr<SqliteWriteLock> lock;
        if (server) {
            server->Stop();
        } else {
            lock = std::make_unique<SqliteWriteLock>(dir.Path() / "copy.sqlite");
            ASSERT_TRUE(lock->Held());
        }
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(WaitUntil(told, 30000ms)) << p.engine->Stderr();
        ASSERT_TRUE(running(1)) << "the outage falls into the batch";
        ASSERT_GT(linesOfOne(), before) << "the recorder went on writing meanwhile";
    }
    if (server) {
        ASSERT_TRUE(server->Start()) << server->Error();
    }

    // Both batches run to their end; then every line reaches the database.
    ASSERT_TRUE(WaitUntil([&] { return !running(1) && !running(2); }, 120000ms));
    std::string error;
    std::unique_ptr<ProtocolDatabase> db = OpenDatabase(url, paths.Root(), error);
    ASSERT_TRUE(db) << error;
    std::string last;
    EXPECT_TRUE(WaitUntil([&] { return (last = Mismatches(*db, paths)).empty(); }, 90000ms)) << last;

    p.engine->Signal(SIGTERM);
    EXPECT_EQ(p.engine->Wait(10000ms), 0) << p.engine->Stderr();
    p.sim->Signal(SIGTERM);
    EXPECT_EQ(p.sim->Wait(5000ms), 0) << p.sim->Stderr();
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
    const std::string fresh = "sqlite:" + (dir.Path() / "rebuilt.sqlite").string();
    for (const std::string& target : {url, fresh}) {
        const test::CommandOutput rebuild = test::RunCommand(
            std::string(KALVENTCTL_BIN) + " --data-root " + test::Quoted(paths.Root().string()) +
            " db rebuild --db " + test::Quoted(target) + " 2>&1");
        EXPECT_EQ(rebuild.code, 0) << rebuild.out;
    }
    EXPECT_EQ(test::Everything(*db), copied);
    std::unique_ptr<ProtocolDatabase> rebuilt = OpenDatabase(fresh, paths.Root(), error);
    ASSERT_TRUE(rebuilt) << error;
    EXPECT_EQ(test::Everything(*rebuilt), copied);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DatabaseCopyWithSim, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<const char*>& kind) {
                             return std::string(kind.param);
                         });

}  // namespace
}  // namespace kalvent
