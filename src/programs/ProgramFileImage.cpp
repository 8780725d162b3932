/*
 * Turns an image into program file bytes and back by running the layout's Walk with a writer or a
 * reader, and keeps in fileLoaded whether the last read succeeded. Disk access and messages to the
 * operator are left to the ProgramFileIo functions.
 */
#include "programs/ProgramFileImage.h"

#include "programs/ProgramFileFormat.h"
#include "programs/ProgramFileIo.h"
#include "programs/ProgramFileWalk.h"

namespace kalvent {

std::vector<std::uint8_t> ProgramFileImage::EncodeFile() const {
    ProgramFileWriter file;
    Walk(file);
    return file.Take();
}

bool ProgramFileImage::DecodeFile(std::span<const std::uint8_t> content) {
    // The reader does no bounds checks, so the length must be right before the walk starts.
    // Checking first also leaves the image untouched when the content is refused.
    if (content.size() != kProgramFileSize)
        return false;
    ProgramFileReader file(content);
    Walk(file);
    return true;
}

bool ProgramFileImage::ReadProgramFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> content;
    if (ReadProgramFileBytes(ctx_, path, content) != ProgramFileRead::Ok || !DecodeFile(content)) {
        fileLoaded = 0;
        return false;
    }
    fileLoaded = 1;
    return true;
}

bool ProgramFileImage::WriteProgramFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> content = EncodeFile();
    return WriteProgramFileBytes(ctx_, path, content);
}

}  // namespace kalvent
