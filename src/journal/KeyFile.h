#pragma once

#include <filesystem>
#include <string>

#include "journal/KeyedHash.h"

namespace kalvent {

enum class KeyStatus { Ok, Missing, Damaged };

// CFG/journal.key: 32 random bytes, readable by the program's user only. Whoever holds it can
// write records and seals that verify, so it is never printed, logged or copied elsewhere.
std::filesystem::path KeyFilePath(const std::filesystem::path& cfgFolder);

// Reads the key; Damaged when the file is not exactly 32 bytes or cannot be read.
KeyStatus LoadKey(const std::filesystem::path& file, HashKey& key);

// Reads the key, creating it on first use. A new key is written and synced under a temporary
// name made owner-only before the key goes in, then linked to its name only if no key is there
// yet: two programs starting at once end up with the one key that won. False with a reason when
// there is no usable key.
bool LoadOrCreateKey(const std::filesystem::path& file, HashKey& key, std::string* error);

}  // namespace kalvent
