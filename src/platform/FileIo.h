#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// Writes the whole content durably: a temporary file beside the target is written, flushed to
// disk and renamed over the target, so a crash or a full disk leaves either the old or the new
// file, never a mixture. Returns false (with a reason) on any failure, including a short write;
// the old file then stays as it was.
// The temporary file gets a fresh unpredictable name ("<name>.<random>.tmp~") and is created
// exclusively: whatever already sits at a name (a symbolic link planted to redirect the write, a
// FIFO that would stall it) is never opened. A target that exists but is no regular file (a
// FIFO, a device, a folder) is refused.
bool WriteFileDurably(const std::filesystem::path& path, std::span<const std::byte> content,
                      std::string* error);

// Reads at most maxBytes from the start of the file into out (resized to what was read).
// Anything but a regular file is Unreadable, and is refused without waiting (see InputFile).
ReadStatus ReadFilePrefix(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out);

// Creates one folder; an existing folder or a failure is passed over (true when it exists after).
bool MakeFolder(const std::filesystem::path& path);

enum class NewFileResult { Created, NameTaken, Failed };

// Creates an empty regular file at the path, exclusively: whatever already has the name (a file,
// a folder, a FIFO, a symbolic link, a dangling one too) is NameTaken and is never opened,
// followed or changed. Failed for any other reason (no folder, no permission).
NewFileResult CreateNewFile(const std::filesystem::path& path);

#ifndef _WIN32
// write(2) until every byte is out; false on an error or a write that makes no progress.
bool WriteAllToDescriptor(int fd, const void* bytes, std::size_t size);
#endif

}  // namespace kalvent
