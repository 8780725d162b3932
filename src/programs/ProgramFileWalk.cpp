/*
 * Moves a position through the program file as an image lists its fields, coding each field on the
 * way. Word, Byte and Record advance the position, while Names works at a fixed offset and leaves
 * it alone, so a layout may call Names at any point of its walk.
 */
#include "programs/ProgramFileWalk.h"

#include "programs/ProgramFileCodec.h"

namespace kalvent {

namespace {
constexpr std::size_t kWordChars = 4;
constexpr std::size_t kByteChars = 2;

// Program 2 starts at 58300 + 50 = 58350; the last of the 100 names ends exactly at the file size
// of 60800.
std::size_t NameOffset(int program) {
    return kProgramNamesOffset + kNameChars * static_cast<std::size_t>(program);
}
}  // namespace

// Hands out the current place and then moves past it. The bounds are not checked: a layout's
// fields must fit into the file.
char* ProgramFileWriter::Next(std::size_t chars) {
    char* at = reinterpret_cast<char*>(file_.data() + at_);
    at_ += chars;
    return at;
}

void ProgramFileWriter::Word(std::uint16_t value) {
    ProgramFileCodec::EncodeWord(value, Next(kWordChars));
}

void ProgramFileWriter::Byte(std::uint8_t value) {
    ProgramFileCodec::EncodeByte(value, Next(kByteChars));
}

void ProgramFileWriter::Names(const ProgramNames& names) {
    for (int p = 0; p < kPrograms; ++p)
        names.ToBytes(p, file_.data() + NameOffset(p));
}

const char* ProgramFileReader::Next(std::size_t chars) {
    const char* at = reinterpret_cast<const char*>(file_.data() + at_);
    at_ += chars;
    return at;
}

void ProgramFileReader::Word(std::uint16_t& value) {
    value = ProgramFileCodec::DecodeWord(Next(kWordChars));
}

void ProgramFileReader::Byte(std::uint8_t& value) {
    value = ProgramFileCodec::DecodeByte(Next(kByteChars));
}

void ProgramFileReader::Names(ProgramNames& names) {
    for (int p = 0; p < kPrograms; ++p)
        names.FromBytes(p, file_.data() + NameOffset(p));
}

}  // namespace kalvent
