#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kalvent {

// CFG/Datenbank-Passwort.txt: the password of the network database server, its first line.
std::filesystem::path DatabasePasswordFile(const std::filesystem::path& cfgFolder);

// Reads the password. A missing file is no error: the server's own authentication applies then
// (password stays empty). A file that others may read or change, a link, a file of another user
// or one that cannot be read is refused with a message naming the file, never its content. The
// password is never shown or logged.
bool ReadDatabasePassword(const std::filesystem::path& file, std::optional<std::string>& password,
                          std::string& error);

}  // namespace kalvent
