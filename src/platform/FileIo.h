#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// Who may use a file the programs create. OwnerOnly is for files that hold a secret (the journal
// key, the pass-code hashes, the database password): the file is readable and writable by this
// program's user alone from its first byte (mode 0600 at the exclusive create; on Windows an
// access list naming that user only), never narrowed afterwards, which would leave a moment in
// which another user could open it and keep it open.
enum class FileAudience { Everyone, OwnerOnly };

// Writes the whole content durably: a temporary file beside the target is written, flushed to
// disk and renamed over the target, so a crash or a full disk leaves either the old or the new
// file, never a mixture. Returns false (with a reason) on any failure, including a short write;
// the old file then stays as it was.
// The temporary file gets a fresh unpredictable name ("<name>.<random>.tmp~") and is created
// exclusively: whatever already sits at a name (a symbolic link planted to redirect the write, a
// FIFO that would stall it) is never opened. A target that exists but is no regular file (a
// FIFO, a device, a folder) is refused.
bool WriteFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                      std::string* error, FileAudience audience = FileAudience::Everyone);

// Reads at most maxBytes from the current position of an open file into out (resized to what
// was read); false on a read error.
bool ReadUpTo(InputFile& file, std::size_t maxBytes, std::vector<std::byte>& out);

// Reads at most maxBytes from the start of the file into out (resized to what was read).
// Anything but a regular file is Unreadable, and is refused without waiting (see InputFile).
ReadStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out);

// The whole file as text when it holds at most maxBytes; a larger one is Unreadable, since it is
// no file of the kind the caller reads. Missing, and anything but a regular file, as
// ReadFilePrefix says.
ReadStatus ReadSmallText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

// Creates one folder; an existing folder or a failure is passed over (true when it exists after).
bool MakeFolder(const std::filesystem::path& path);

// Creates one folder that only its owner may enter (0700; Windows: as MakeFolder). An existing
// folder of this user that others may enter is made owner-only: taking access away hands no one
// anything. A link at the name, or a folder of another user, is left as it is; the files inside
// are checked one by one when they are read.
bool MakeOwnerOnlyFolder(const std::filesystem::path& path);

enum class NewFileResult { Created, NameTaken, Failed };

// Writes the content durably under a name that nothing has yet: a temporary is written and
// synced as in WriteFileDurably, then linked to the name, which fails when something already has
// it (NameTaken: that stays as it is, nothing is followed or overwritten). Two programs that
// create the same file at once end with one whole file, never a mixture.
NewFileResult CreateFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                                std::string* error, FileAudience audience);

// Creates an empty regular file at the path, exclusively: whatever already has the name (a file,
// a folder, a FIFO, a symbolic link, a dangling one too) is NameTaken and is never opened,
// followed or changed. Failed for any other reason (no folder, no permission).
NewFileResult CreateNewFile(const std::filesystem::path& path);

#ifndef _WIN32
// write(2) until every byte is out; false on an error or a write that makes no progress.
bool WriteAllToDescriptor(int fd, const void* bytes, std::size_t size);
#endif

}  // namespace kalvent
