#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "programs/ProgramFileFormat.h"
#include "programs/ProgramNames.h"

namespace kalvent {

// An image goes through its program file front to back, field by field, in one walk that both
// directions share: the writer puts each field's nibble characters at the next place, the reader
// takes them from there. So each layout is described once, and a file that is written reads back
// the same.

class ProgramFileWriter {
  public:
    // A file of "0" characters: what no field covers (the small layout's filler) stays so.
    ProgramFileWriter() : file_(kProgramFileSize, '0') {}

    void Word(std::uint16_t value);
    void Byte(std::uint8_t value);
    // A record of kSize bytes (a step, a program header) with Bytes() and FromBytes().
    template <typename Fixed>
    void Record(const Fixed& record) {
        for (std::uint8_t b : record.Bytes())
            Byte(b);
    }
    // The names stand at their own place, the same in every layout.
    void Names(const ProgramNames& names);

    std::vector<std::uint8_t> Take() { return std::move(file_); }

  private:
    char* Next(std::size_t chars);

    std::vector<std::uint8_t> file_;
    std::size_t at_ = 0;
};

// The content is a whole program file (kProgramFileSize bytes).
class ProgramFileReader {
  public:
    explicit ProgramFileReader(std::span<const std::uint8_t> file) : file_(file) {}

    void Word(std::uint16_t& value);
    void Byte(std::uint8_t& value);
    template <typename Fixed>
    void Record(Fixed& record) {
        std::uint8_t b[Fixed::kSize];
        for (auto& x : b)
            Byte(x);
        record = Fixed::FromBytes(b);
    }
    void Names(ProgramNames& names);

  private:
    const char* Next(std::size_t chars);

    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
};

}  // namespace kalvent
