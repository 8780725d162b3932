#pragma once

#include <filesystem>

namespace kalvent {

// True when users other than the owner may read the file (its group or everybody). Files that
// hold a secret are refused then, so a careless copy does not hand the secret to every account
// of the machine. On Windows, where access is a matter of ACLs rather than these bits, false.
bool ReadableByOthers(const std::filesystem::path& file);

}  // namespace kalvent
