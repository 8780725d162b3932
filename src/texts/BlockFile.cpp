/*
 * Saves and loads a settings block as one whole file of exactly the block's size. Both directions
 * return false on failure, after the operator has been told through Report.
 */
#include "texts/BlockFile.h"

#include <cstring>
#include <vector>

#include "core/TextCodec.h"
#include "platform/FileIo.h"

namespace kalvent {

std::u16string BlockFile::FileMessage(ErrorText message, const std::filesystem::path& path) const {
    return texts_.Get(message) + u"\n\n>> " + PathText(path) + u" <<";
}

void BlockFile::Report(ErrorText message, const std::filesystem::path& path) {
    op_.ShowMessage(texts_.Get(ErrorText::ErrorCaption), FileMessage(message, path), MessageIcon::Error);
}

bool BlockFile::Save(std::span<const std::uint8_t> block, const std::filesystem::path& path,
                     ErrorText message) {
    if (!WriteFileDurably(path, std::as_bytes(block), nullptr)) {
        Report(message, path);
        return false;
    }
    return true;
}

bool BlockFile::Load(std::span<std::uint8_t> block, const std::filesystem::path& path, ErrorText message) {
    // Read into a buffer of its own, so the caller's block is untouched until the length is
    // proven. For a block of 100 bytes 101 are asked for; getting 101 means the file is too long.
    std::vector<std::byte> content;
    // One byte more than the block shows a file that is too long.
    if (ReadFilePrefix(path, block.size() + 1, content) != ReadStatus::Ok || content.size() != block.size()) {
        Report(message, path);
        return false;
    }
    std::memcpy(block.data(), content.data(), content.size());
    return true;
}

}  // namespace kalvent
