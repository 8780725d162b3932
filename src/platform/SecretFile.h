#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// Files that hold a secret (the journal key, the pass-code hashes, the database password) and the
// instance lock are used only when they are what the program made them: a regular file of this
// program's user that no other user may read or change, and no symbolic link. Anything else may
// already be known to, or chosen by, someone else; it is refused, never repaired in silence.

// Why the open file is not such a file: a phrase to follow the file's name ("may be read or
// changed by other users; ..."), saying how to put it right; empty when it is one. On Windows,
// where access is a matter of access lists rather than mode bits, only a link (reparse point)
// is refused here.
std::string OwnerOnlyProblem(NativeFile::Native file);

// True when a symbolic link is at the name: only for telling what was refused, after an open
// that did not follow it.
bool IsSymbolicLink(const std::filesystem::path& path);

enum class SecretRead { Ok, Missing, Unreadable, Refused };

// Reads at most maxBytes of a secret file. A symbolic link at the name is refused, not followed.
// Missing when nothing is at the name; Unreadable when what is there cannot be read as a file;
// Refused when it is a link or no owner-only file of this user. `problem` is then a phrase as
// above, to follow the file's name; the content is never part of it.
SecretRead ReadSecretFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out, std::string& problem);

}  // namespace kalvent
