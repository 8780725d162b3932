#pragma once

#include <filesystem>
#include <string>

#include "journal/KeyedHash.h"

namespace kalvent {

enum class KeyStatus { Ok, Missing, Damaged, Refused };

// CFG/journal.key: 32 random bytes, readable by the program's user only. Whoever holds it can
// write records and seals that verify, so it is never printed, logged or copied elsewhere.
std::filesystem::path KeyFilePath(const std::filesystem::path& cfgFolder);

// Reads the key; Damaged when the file is not exactly 32 bytes or cannot be read. Refused when it
// is not an owner-only file of this program's user (a link, a file others may read or change, a
// file of another user): such a key may be known to someone else, so it is not used, and not
// quietly made owner-only either. `problem` (when given) then names the file, the reason and the
// remedy.
KeyStatus LoadKey(const std::filesystem::path& file, HashKey& key, std::string* problem = nullptr);

// LoadKey without keeping the key: for telling the operator at the start why it will not be used.
KeyStatus CheckKeyFile(const std::filesystem::path& file, std::string* problem);

// "no key", "key file damaged" or "key file refused": for the verify commands' messages.
const char* KeyStatusText(KeyStatus status);

// Reads the key, creating it on first use. A new key is written and synced under a temporary
// name that is owner-only from its creation, then linked to its name only if no key is there
// yet: two programs starting at once end up with the one key that won. The key's folder is made
// owner-only. False with a reason when there is no usable key.
bool LoadOrCreateKey(const std::filesystem::path& file, HashKey& key, std::string* error);

}  // namespace kalvent
