/*
 * Keeps the last-status block as raw bytes and translates fields to and from it on each call, so
 * the block is the only state. Integers and texts are built byte by byte, which fixes the
 * little-endian layout whatever the host. Program file names go through the text methods, after
 * the family number has picked the offset.
 */
#include "core/LastStatus.h"

#include "core/ProgramFolders.h"
#include "core/TextCodec.h"

namespace kalvent {

namespace {
int ProgramFileOffset(int family) {
    switch (family) {
        case 2:
            return LastStatus::kProgramFileKlima;
        case 3:
            return LastStatus::kProgramFile2700;
        // Family 1 lands here, and so does any number other than 2 and 3.
        default:
            return LastStatus::kProgramFile4700;
    }
}
}  // namespace

void LastStatus::SetDefaults(const DataPaths& paths) {
    // Must come first: the setters below touch only their own fields, and whatever they leave out
    // stays zero, such as an empty header text.
    block_.fill(0);
    SetProgramFile(1, PathText(ProgramFolder(paths, ModelFamily::Toka4700) / "$$$$$$.PRG"));
    SetProgramFile(2, PathText(ProgramFolder(paths, ModelFamily::Toka4700Klima) / "$$$$$$.PRGk"));
    SetProgramFile(3, PathText(ProgramFolder(paths, ModelFamily::Toka2700) / "$$$$$$.PG1"));
    SetText(kLanguageName, kLanguageChars, u"GERMAN");
    SetInt(kColourChamber, 0x0000FF);
    SetInt(kColourCore, 0x00FF00);
    SetInt(kColourHumidity, 0xFF0000);
    SetText(kDatabaseInstance, kDatabaseChars, u"sqlexpress");
    SetText(kDatabaseServer, kDatabaseChars, u"\\sqlexpress");
}

std::int32_t LastStatus::Int(int offset) const {
    // Offsets are not checked, so the caller must keep offset + 3 inside the block.
    auto o = static_cast<std::size_t>(offset);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(block_[o]) |
                                     (static_cast<std::uint32_t>(block_[o + 1]) << 8) |
                                     (static_cast<std::uint32_t>(block_[o + 2]) << 16) |
                                     (static_cast<std::uint32_t>(block_[o + 3]) << 24));
}

void LastStatus::SetInt(int offset, std::int32_t value) {
    auto o = static_cast<std::size_t>(offset);
    auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        block_[o + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

std::u16string LastStatus::Text(int offset, int chars) const {
    std::u16string text;
    for (int k = 0; k < chars; ++k) {
        auto o = static_cast<std::size_t>(offset + 2 * k);
        auto c = static_cast<char16_t>(block_[o] | (block_[o + 1] << 8));
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

void LastStatus::SetText(int offset, int chars, const std::u16string& text) {
    for (int k = 0; k < chars; ++k) {
        // The last unit is always zero. With 21 units, GERMAN fills units 0 to 5 and zeros fill 6
        // to 20, so no remnant of a longer text survives.
        char16_t c =
            k < chars - 1 && k < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(k)] : 0;
        auto o = static_cast<std::size_t>(offset + 2 * k);
        block_[o] = static_cast<std::uint8_t>(c & 0xFF);
        block_[o + 1] = static_cast<std::uint8_t>(c >> 8);
    }
}

std::u16string LastStatus::ProgramFile(int family) const {
    return Text(ProgramFileOffset(family), kProgramFileChars);
}

void LastStatus::SetProgramFile(int family, const std::u16string& path) {
    SetText(ProgramFileOffset(family), kProgramFileChars, path);
}

}  // namespace kalvent
