#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/Operator.h"
#include "texts/ErrorTexts.h"
#include "texts/TextStore.h"

namespace kalvent {

// Whole-block save and load of the fixed-size settings files. A failure is reported to the
// operator as "<message>\n\n>> <path> <<" under the caption ErrorText::ErrorCaption.
class BlockFile {
  public:
    BlockFile(const TextStore& texts, Operator& op) : texts_(texts), op_(op) {}

    // Replaces the file durably with the whole block. A failed or short write is reported and
    // leaves the old file as it was.
    bool Save(std::span<const std::uint8_t> block, const std::filesystem::path& path, ErrorText message);

    // Reads the whole block from the file. A file that is missing, unreadable, shorter or longer
    // than the block is reported with the message and leaves the block unchanged: a cut or foreign
    // file says nothing reliable about any of its fields (a table cut at half its size has types
    // but no addresses), so the block keeps its defaults and the file stays for repair.
    bool Load(std::span<std::uint8_t> block, const std::filesystem::path& path, ErrorText message);

    // "%s\n\n>> %s <<" of the message text and the path.
    std::u16string FileMessage(ErrorText message, const std::filesystem::path& path) const;

  private:
    void Report(ErrorText message, const std::filesystem::path& path);

    const TextStore& texts_;
    Operator& op_;
};

}  // namespace kalvent
