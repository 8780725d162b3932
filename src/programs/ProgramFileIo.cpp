/*
 * Moves whole program files between disk and memory and tells the operator about a wrong size or a
 * failed write. Reading checks nothing but the length; what the characters mean is left to the
 * image that decodes them.
 */
#include "programs/ProgramFileIo.h"

#include <string>

#include "core/TextCodec.h"
#include "plant/Context.h"
#include "platform/FileIo.h"
#include "programs/ProgramFileFormat.h"
#include "texts/ErrorTexts.h"
#include "texts/MainTexts.h"

namespace kalvent {

ProgramFileRead ReadProgramFileBytes(Context& ctx, const std::filesystem::path& path,
                                     std::vector<std::uint8_t>& content) {
    std::vector<std::byte> raw;
    // One byte more than a program file, so that a longer file is recognised as well.
    if (ReadFilePrefix(path, kProgramFileSize + 1, raw) != ReadStatus::Ok)
        return ProgramFileRead::Unreadable;
    // The output vector is filled only after this check, so a caller's content stays as it was on
    // both failure results.
    if (raw.size() != kProgramFileSize) {
        std::u16string text = ctx.BlockFiles().FileMessage(ErrorText::CannotReadFile, path);
        std::error_code ec;
        // At most one byte more than a program file was read, so the true size for the message
        // comes from the file system. If that query fails, the number of bytes read is shown
        // instead.
        std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec)
            size = raw.size();
        text += FromLatin1("\n\n" + std::to_string(size) + " Bytes <> " + std::to_string(kProgramFileSize));
        ctx.op.ShowMessage(ctx.texts.Get(MainText::ErrorCaption), text, MessageIcon::Error);
        return ProgramFileRead::WrongSize;
    }
    content.resize(raw.size());
    for (std::size_t k = 0; k < raw.size(); ++k)
        content[k] = static_cast<std::uint8_t>(raw[k]);
    return ProgramFileRead::Ok;
}

bool WriteProgramFileBytes(Context& ctx, const std::filesystem::path& path,
                           std::span<const std::uint8_t> content) {
    std::string error;
    if (WriteFileDurably(path, std::as_bytes(content), &error))
        return true;
    ctx.op.ShowMessage(ctx.texts.Get(MainText::ErrorCaption), ctx.texts.Get(MainText::ProgramFileNotSaved),
                       MessageIcon::Error);
    return false;
}

}  // namespace kalvent
