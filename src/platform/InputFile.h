#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/NativeFile.h"

namespace kalvent {

enum class ReadStatus { Ok, Missing, Unreadable };

// Whether a symbolic link (a reparse point on Windows) at the name is followed or refused as
// unreadable. Files that hold a secret refuse them: a link would let whoever placed it choose
// what the program takes for its secret.
enum class LinkPolicy { Follow, Refuse };

// A regular file opened for reading. Every file the programs read lies in folders that other
// people and programs can reach, so whatever sits at a file's name is taken as found: opening
// never waits, and anything that is not a regular file (a FIFO, a device, a socket, a folder) is
// refused as unreadable. A plain open() of a FIFO would stall the caller until some writer
// appears, out of reach of SIGTERM and with the instance lock held.
// Other programs may write the file meanwhile (the recorder appends to protocols).
// Not shared between threads; movable, closes on destruction.
class InputFile {
  public:
    // Missing when nothing is at the path (or a folder on the way is missing).
    ReadStatus Open(const std::filesystem::path& path, LinkPolicy links = LinkPolicy::Follow);
    bool IsOpen() const { return file_.IsOpen(); }
    NativeFile::Native Native() const { return file_.Get(); }
    // Reads up to size bytes at the current position into buffer; got is 0 at the end of the
    // file. False on a read error.
    bool Read(void* buffer, std::size_t size, std::size_t& got);
    // Back to the first byte.
    bool Rewind();
    void Close() { file_.Close(); }

  private:
    NativeFile file_;
};

}  // namespace kalvent
