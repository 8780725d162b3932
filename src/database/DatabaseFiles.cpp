/*
 * Fixes where the CA certificate and the local database lie below the data root, without touching
 * the disk.
 */
#include "database/DatabaseFiles.h"

namespace kalvent {

std::filesystem::path DatabaseCaFile(const std::filesystem::path& dataRoot) {
    return dataRoot / "CFG" / "Datenbank-CA.pem";
}

std::filesystem::path LocalDatabaseFile(const std::filesystem::path& dataRoot) {
    return dataRoot / "SQLDatabase" / "Protokolle.sqlite";
}

}  // namespace kalvent
