#pragma once

#include <filesystem>

namespace kalvent {

// The CA certificate (PEM) of a PostgreSQL server named with ?sslmode=verify-full:
// <dataRoot>/CFG/Datenbank-CA.pem.
std::filesystem::path DatabaseCaFile(const std::filesystem::path& dataRoot);

// The local database file: <dataRoot>/SQLDatabase/Protokolle.sqlite.
std::filesystem::path LocalDatabaseFile(const std::filesystem::path& dataRoot);

}  // namespace kalvent
