#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/ProtocolDatabase.h"
#include "support/PostgresServer.h"
#include "support/ProtocolFiles.h"
#include "support/TempDir.h"

namespace kalvent::test {

// The ports of this suite's PostgreSQL servers.
inline constexpr int kFirstPostgresPort = 39000;
inline constexpr int kLastPostgresPort = 39099;

// One PostgreSQL server for the whole test program, started on first use and ended by its
// process id when the program ends (a static's destructor).
inline PostgresServer* SharedPostgres(std::string& skip) {
    static TempDir folder;
    static std::unique_ptr<PostgresServer> server;
    static std::string why = PostgresServer::Unavailable();
    if (why.empty() && !server) {
        server = std::make_unique<PostgresServer>(folder.Path(), kFirstPostgresPort, kLastPostgresPort);
        if (!server->Error().empty() || !server->Start())
            why = "PostgreSQL could not be started: " + server->Error();
    }
    skip = why;
    return why.empty() ? server.get() : nullptr;
}

// Writes the server's password into the data root's password file, readable by its owner only.
inline void WritePasswordFile(const std::filesystem::path& dataRoot, const std::string& password,
                              std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write) {
    namespace fs = std::filesystem;
    fs::create_directories(dataRoot / "CFG");
    const fs::path file = dataRoot / "CFG" / "Datenbank-Passwort.txt";
    std::ofstream(file, std::ios::binary) << password << "\n";
    fs::permissions(file, perms, fs::perm_options::replace);
}

// The name of a test's database of the kind given ("sqlite": a file in folder, "postgresql": the
// shared server, with its password file below dataRoot); empty, with the reason in skip, when that
// kind cannot be had here.
inline std::string TestDatabaseUrl(const std::string& kind, const std::filesystem::path& dataRoot,
                                   const std::filesystem::path& folder, std::string& skip) {
    if (kind != "postgresql")
        return "sqlite:" + (folder / "test.sqlite").string();
    PostgresServer* server = SharedPostgres(skip);
    if (!server)
        return {};
    WritePasswordFile(dataRoot, PostgresServer::kPassword);
    return server->Url();
}

// The copies of a protocol's lines as the recorder hands them on.
inline std::vector<ProtocolLineCopy> Copies(const MadeProtocol& p) {
    std::vector<ProtocolLineCopy> copies;
    const std::vector<std::string> lines = p.Lines();
    for (std::size_t k = 0; k < lines.size(); ++k)
        copies.push_back({p.installation, p.File(), k + 1, lines[k]});
    return copies;
}

// Every row and every stored line, for comparing two databases or one database at two times.
inline std::string Everything(ProtocolDatabase& db) {
    std::vector<ProtocolSummary> rows;
    std::string error;
    EXPECT_TRUE(db.Find({}, rows, error)) << error;
    std::string all;
    for (const ProtocolSummary& r : rows) {
        all += SummaryLine(r) + "\t" + (r.batchCounter ? std::to_string(*r.batchCounter) : "") + "\t" +
               r.programName + "\n";
        std::vector<std::pair<std::uint64_t, std::string>> lines;
        EXPECT_TRUE(db.Lines(r.installation, r.file, lines, error)) << error;
        for (const auto& [number, text] : lines)
            all += "  " + std::to_string(number) + ":" + text + "\n";
    }
    return all;
}

}  // namespace kalvent::test
