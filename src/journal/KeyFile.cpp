/*
 * Loads the secret key for the journal and the seals, and makes one when none exists. Reading goes
 * through LoadKey, which sorts the outcome into four states; LoadOrCreateKey creates a file only
 * for the missing state and then reads it back through LoadKey. Temporary copies of the key are
 * wiped once they are no longer needed.
 */
#include "journal/KeyFile.h"

#include <sodium.h>

#include <cstddef>
#include <span>
#include <system_error>
#include <vector>

#include "platform/FileIo.h"
#include "platform/SecretFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

fs::path KeyFilePath(const fs::path& cfgFolder) {
    return cfgFolder / "journal.key";
}

KeyStatus LoadKey(const fs::path& file, HashKey& key, std::string* problem) {
    std::vector<std::byte> bytes;
    std::string why;
    // Room for one byte more than the key lets a file that is too long show up as a wrong size
    // instead of passing as its first 32 bytes.
    const SecretRead status = ReadSecretFile(file, key.size() + 1, bytes, why);
    if (status == SecretRead::Missing)
        return KeyStatus::Missing;
    if (status == SecretRead::Unreadable)
        return KeyStatus::Damaged;
    if (status == SecretRead::Refused) {
        if (problem)
            *problem = "the key file " + PathToUtf8(file) + " " + why +
                       "; if another user may have read it, move it away instead: a new key is then made, "
                       "and the seals made so far verify only with the old one";
        return KeyStatus::Refused;
    }
    if (bytes.size() != key.size()) {
        // Even a file of the wrong size may hold part of a real key. sodium_memzero is not
        // optimised away as a plain memset could be.
        sodium_memzero(bytes.data(), bytes.size());
        return KeyStatus::Damaged;
    }
    // The caller's key is written only here, after every check has passed; on any other status it
    // is left untouched.
    for (std::size_t k = 0; k < key.size(); ++k)
        key[k] = static_cast<unsigned char>(bytes[k]);
    sodium_memzero(bytes.data(), bytes.size());
    return KeyStatus::Ok;
}

KeyStatus CheckKeyFile(const fs::path& file, std::string* problem) {
    HashKey key{};
    const KeyStatus status = LoadKey(file, key, problem);
    sodium_memzero(key.data(), key.size());
    return status;
}

const char* KeyStatusText(KeyStatus status) {
    switch (status) {
        case KeyStatus::Ok:
            return "key";
        case KeyStatus::Missing:
            return "no key";
        case KeyStatus::Damaged:
            return "key file damaged";
        case KeyStatus::Refused:
            return "key file refused";
    }
    return "key file damaged";
}

bool LoadOrCreateKey(const fs::path& file, HashKey& key, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why + (": " + PathToUtf8(file));
        return false;
    };
    const KeyStatus status = LoadKey(file, key, error);
    if (status == KeyStatus::Ok)
        return true;
    // LoadKey has already put the reason and the remedy in error, so fail must not overwrite them.
    if (status == KeyStatus::Refused)
        return false;
    // A damaged file is not replaced: with a new key, nothing made under the old one would verify.
    // Only a missing key goes on to creation.
    if (status == KeyStatus::Damaged)
        return fail("the key file is damaged");
    // libsodium must be initialised before randombytes_buf is used; calling it again is harmless.
    if (sodium_init() < 0)
        return fail("no random source for a new key");
    MakeOwnerOnlyFolder(file.parent_path());

    HashKey fresh;
    randombytes_buf(fresh.data(), fresh.size());
    // Fails with NameTaken when another program made the key meanwhile; then its key is the one.
    const NewFileResult made = CreateFileDurably(file, std::as_bytes(std::span(fresh.data(), fresh.size())),
                                                 nullptr, FileAudience::OwnerOnly);
    sodium_memzero(fresh.data(), fresh.size());
    if (made == NewFileResult::Failed)
        return fail("cannot create the key file");
    // The key is taken from the file and not from fresh, because another program's key may have
    // won the name.
    switch (LoadKey(file, key, error)) {
        case KeyStatus::Ok:
            return true;
        case KeyStatus::Refused:
            return false;
        default:
            return fail("cannot create the key file");
    }
}

}  // namespace kalvent
