/*
 * Locates the database password file and reads its first line. A missing file succeeds and leaves
 * the password unset; a refused or over-long one returns false with an error that names the file.
 */
#include "plant/DatabasePassword.h"

#include <cstddef>
#include <vector>

#include "platform/SecretFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// A password is a line; anything longer is not a password file.
constexpr std::size_t kMaxPasswordFileBytes = 4096;

}  // namespace

fs::path DatabasePasswordFile(const fs::path& cfgFolder) {
    return cfgFolder / "Datenbank-Passwort.txt";
}

bool ReadDatabasePassword(const fs::path& file, std::optional<std::string>& password, std::string& error) {
    password.reset();
    std::vector<std::byte> bytes;
    std::string problem;
    // The limit is passed with one byte to spare, so the size check below can tell a full file
    // from a longer one: 4096 bytes pass, 4097 fail.
    const SecretRead status = ReadSecretFile(file, kMaxPasswordFileBytes + 1, bytes, problem);
    if (status == SecretRead::Missing)
        return true;
    const std::string name = PathToUtf8(file);
    if (status != SecretRead::Ok) {
        error = "the password file " + name + " " + problem;
        return false;
    }
    if (bytes.size() > kMaxPasswordFileBytes) {
        error = "the password file " + name + " is too long for a password";
        return false;
    }
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Cuts at the first CR or LF, so Windows and Unix line ends both drop off. A file that starts
    // with a line break gives a password that is set but empty.
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.resize(end);
    password = std::move(text);
    return true;
}

}  // namespace kalvent
