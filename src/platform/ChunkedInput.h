#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/InputFile.h"

namespace kalvent {

// Bytes taken piece by piece from a source (a file, or text already in memory) through one buffer
// of a fixed size, so that a file of any size is read with the same memory.
class ChunkedInput {
  public:
    // Fills buffer with up to size bytes; got is 0 at the end. False on a read error.
    using Read = std::function<bool(char* buffer, std::size_t size, std::size_t& got)>;
    using Piece = std::function<void(std::string_view bytes)>;

    ChunkedInput(Read read, std::size_t chunkBytes);
    // An open file as a source; the file must outlive the input.
    static Read From(InputFile& file);

    // Passes the bytes up to and including the next line end (or up to the end when no line end
    // follows) to piece, in one or more parts; returns how many there were, 0 at the end.
    std::size_t TakeLine(const Piece& piece);
    // Copies up to size bytes; fewer only at the end.
    std::size_t Take(char* out, std::size_t size);
    bool AtEnd();
    // Passes over up to size bytes; returns how many.
    std::uint64_t Skip(std::uint64_t size);
    // Reads on to the end; the last byte taken is then the source's last byte.
    void SkipToEnd();
    // The last byte taken, 0 before the first.
    char LastByte() const { return last_; }
    // A read failed: everything taken since may be short.
    bool Failed() const { return failed_; }

  private:
    bool Fill();

    Read read_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    char last_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace kalvent
