/*
 * Covers the program files on disk: the character coding of bytes and words, the temperature
 * units, the two file layouts, and which names are reserved. Images write into the temporary
 * folder of the test context and are read back, often by another image or after a reset, so that
 * what is compared must have come from the file. Both layouts are 60800 bytes long, and another
 * size is refused with a message. Such messages are collected in tc.op, where the tests look for
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/ProgramFolders.h"
#include "programs/ProgramFileCodec.h"
#include "programs/ProgramFileNames.h"
#include "programs/ProgramImages.h"
#include "support/FreshProgramFiles.h"
#include "support/TestContext.h"
#include "texts/MainTexts.h"

namespace kalvent {
namespace {

// Binary mode keeps line ends untranslated, which the byte-exact comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary);
    out << content;
}

class ProgramFile : public ::testing::Test {
  protected:
    test::TestContext tc;
    // Bound to the images inside tc, so tc must stay declared before it.
    ProgramImages& images = tc.Programs();
    std::filesystem::path Path(const char* name) { return tc.dir.Path() / name; }
};

// A nibble n is written as the character '0' + n, so 10 becomes ':', 12 becomes '<' and 15 becomes
// '?'. Decoding keeps the low four bits of a character: 'A' is 0x41 and 'F' is 0x46, so "AF" reads
// as 0x16 and not as 0xAF.
TEST(ProgramFileCodec, NibbleCodecUsesCharactersAfterNine) {
    char w[4];
    ProgramFileCodec::EncodeWord(0x55AA, w);
    // The codec fills exactly four characters and no terminator, so the length has to be given.
    EXPECT_EQ(std::string(w, 4), "55::");
    ProgramFileCodec::EncodeWord(0x0FC3, w);
    EXPECT_EQ(std::string(w, 4), "0?<3");
    EXPECT_EQ(ProgramFileCodec::DecodeWord("0?<3"), 0x0FC3);
    // Only the low nibble counts: hexadecimal letters do not mean what they seem.
    EXPECT_EQ(ProgramFileCodec::DecodeByte("AF"), 0x16);
    char b[2];
    ProgramFileCodec::EncodeByte(0xC4, b);
    EXPECT_EQ(std::string(b, 2), "<4");
}

struct TempCase {
    unsigned stored, shownFahrenheit;
};
TEST(ProgramFileCodec, TemperatureUnit) {
    // (482 - 32) * 5 / 9 = 250. Input below 32 gives 0 instead of wrapping below zero, and 33,
    // which is 0.56 degrees Celsius, rounds up to 1.
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(482, TemperatureUnit::Fahrenheit), 250u);
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(212, TemperatureUnit::Fahrenheit), 100u);
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(32, TemperatureUnit::Fahrenheit), 0u);
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(10, TemperatureUnit::Fahrenheit), 0u);
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(33, TemperatureUnit::Fahrenheit), 1u);
    // A stored 0 is shown as 0, not as 32. The way back still works, since an input below 32 is
    // stored as 0.
    EXPECT_EQ(ProgramFileCodec::ToDisplayTemp(0, TemperatureUnit::Fahrenheit), 0u);
    EXPECT_EQ(ProgramFileCodec::ToDisplayTemp(100, TemperatureUnit::Fahrenheit), 212u);
    EXPECT_EQ(ProgramFileCodec::ToDisplayTemp(250, TemperatureUnit::Fahrenheit), 482u);
    EXPECT_EQ(ProgramFileCodec::ToDisplayTemp(250, TemperatureUnit::Celsius), 250u);
    // In Celsius the number passes through unchanged, even above 250; the conversion does no range
    // check.
    EXPECT_EQ(ProgramFileCodec::FromInputTemp(482, TemperatureUnit::Celsius), 482u);
    // What the editor shows in Fahrenheit reads back as the stored value.
    for (unsigned v = 0; v <= 255; ++v) {
        EXPECT_EQ(
            ProgramFileCodec::FromInputTemp(ProgramFileCodec::ToDisplayTemp(v, TemperatureUnit::Fahrenheit),
                                            TemperatureUnit::Fahrenheit),
            v);
    }
}

TEST_F(ProgramFile, FreshFilesOfBothLayoutsAreByteExact) {
    ASSERT_TRUE(images.toka4700.WriteProgramFile(Path("a.PRG")));
    EXPECT_EQ(ReadAll(Path("a.PRG")), test::FreshLargeFile());
    for (int type : {16, 17, 23}) {
        images.toka2700.InitialiseWithDefaults(type);
        ASSERT_TRUE(images.toka2700.WriteProgramFile(Path("a.PG1")));
        std::string file = ReadAll(Path("a.PG1"));
        // Fatal, because substr throws when its start lies behind the end of a shorter file.
        ASSERT_EQ(file.size(), 60800u);
        EXPECT_EQ(file, test::FreshSmallFile(type)) << type;
        // The small layout leaves the stretch from 15200 up to the names at 58300 unused and fills
        // it with the character '0', 43100 of them.
        EXPECT_EQ(file.substr(15200, 58300 - 15200), std::string(43100, '0'));
    }
}

TEST_F(ProgramFile, RoundTripKeepsEverythingAndLatin1Names) {
    Toka4700Image& image = images.toka4700;
    image.currentProgram = 8;
    image.currentStep = 1;
    // The owner is given as 0 here although program 8 is selected; StoreStep works on the selected
    // program and step.
    image.stepBuffer = StepSlot{0, 12, 30, 2, 80, 70, 55, 5, 0x4A, 1, 0, 0};
    image.StoreStep();
    ASSERT_FALSE(image.InsertStep());
    image.directory[0].reserved2 = 0xFFFF;
    image.names.Set(8, u"\u00C4pfel \u20AC");  // the euro sign keeps only its low byte
    ASSERT_TRUE(image.WriteProgramFile(Path("b.PRG")));
    std::string file = ReadAll(Path("b.PRG"));
    // Names start at 58300 and take 25 bytes each, so program 8 begins at 58300 + 200. The umlaut
    // is one Latin-1 byte. The euro sign, U+20AC, is character 6 and leaves 0xAC, which reads back
    // as U+00AC.
    EXPECT_EQ(static_cast<unsigned char>(file[58300 + 8 * 25]), 0xC4);
    EXPECT_EQ(static_cast<unsigned char>(file[58300 + 8 * 25 + 6]), 0xAC);

    // The other large model reads the file, so the format does not depend on which of the two
    // wrote it.
    Toka4700KlimaImage& other = images.toka4700Klima;
    ASSERT_TRUE(other.ReadProgramFile(Path("b.PRG")));
    EXPECT_EQ(other.fileLoaded, 1);
    EXPECT_EQ(other.names.Get(8), u"\u00C4pfel \u00AC");
    EXPECT_EQ(other.EncodeFile(), image.EncodeFile());
    EXPECT_EQ(other.directory[0].reserved2, 0xFFFF);

    images.toka2700.names.Set(3, u"\u00C4");
    images.toka2700.steps[3][2].free = 0x5A;
    ASSERT_TRUE(images.toka2700.WriteProgramFile(Path("c.PG1")));
    // Resets the image between writing and reading, so the name and the free byte checked below
    // can come from the file alone.
    images.toka2700.InitialiseWithDefaults(16);
    ASSERT_TRUE(images.toka2700.ReadProgramFile(Path("c.PG1")));
    EXPECT_EQ(images.toka2700.names.Get(3), u"\u00C4");
    EXPECT_EQ(images.toka2700.steps[3][2].free, 0x5A);
}

class WrongSize : public ProgramFile, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WrongSize, IsRefusedWithAMessageAndTheImageStaysUnchanged) {
    std::string content = test::FreshSmallFile(17);
    // Cuts the text for small sizes and pads it with '1' for large ones, so the length is wrong in
    // each case.
    content.resize(GetParam(), '1');
    WriteAll(Path("short.PRG"), content);
    images.toka4700.names.Set(1, u"bleibt");
    // Set to 1 beforehand so that the refused read can be seen to take it back to 0, while the
    // contents of the image stay.
    images.toka4700.fileLoaded = 1;
    auto before = images.toka4700.EncodeFile();
    EXPECT_FALSE(images.toka4700.ReadProgramFile(Path("short.PRG")));
    EXPECT_EQ(images.toka4700.EncodeFile(), before);
    EXPECT_EQ(images.toka4700.fileLoaded, 0);
    auto before3 = images.toka2700.EncodeFile();
    EXPECT_FALSE(images.toka2700.ReadProgramFile(Path("short.PRG")));
    EXPECT_EQ(images.toka2700.EncodeFile(), before3);
    auto messages = tc.op.Messages();
    // One message for each of the two layouts; the first must name the file and the size found.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_NE(messages[0].text.find("short.PRG"), std::string::npos);
    EXPECT_NE(messages[0].text.find(std::to_string(GetParam()) + " Bytes"), std::string::npos);
}

// Empty, one byte, cut where the names begin, one byte off on either side of 60800, and twice the
// length.
INSTANTIATE_TEST_SUITE_P(Sizes, WrongSize, ::testing::Values(0u, 1u, 58300u, 60799u, 60801u, 121600u));

TEST_F(ProgramFile, MissingFileFailsSilently) {
    images.toka4700.fileLoaded = 1;
    // Unlike a file of the wrong size, a missing file gives no message; the caller sees it from
    // the result and from fileLoaded.
    EXPECT_FALSE(images.toka4700.ReadProgramFile(Path("none.PRG")));
    EXPECT_EQ(images.toka4700.fileLoaded, 0);
    EXPECT_TRUE(tc.op.Messages().empty());
}

TEST_F(ProgramFile, WriteFailureIsReportedAndWritesNothing) {
    // The parent folders do not exist, so the file cannot be created.
    EXPECT_FALSE(images.toka4700.WriteProgramFile(Path("no/such/folder/x.PRG")));
    auto messages = tc.op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].text, ToUtf8(tc.ctx->texts.Get(MainText::ProgramFileNotSaved)));
}

struct ReservedCase {
    ModelFamily family;
    const char16_t* name;
    bool reserved;
};
class Reserved : public ::testing::TestWithParam<ReservedCase> {};
TEST_P(Reserved, Names) {
    EXPECT_EQ(IsReservedProgramFileName(GetParam().family, GetParam().name), GetParam().reserved);
}
// Numbers 1 to 24 are reserved for Toka4700 and 1 to 16 for Toka2700, in upper or lower case. The
// match is exact otherwise: a leading zero, a trailing blank or the other model's extension makes
// the name free. The Klima rows are free with either extension.
INSTANTIATE_TEST_SUITE_P(Table, Reserved,
                         ::testing::Values(ReservedCase{ModelFamily::Toka4700, u"PROGRAM1.PRG", true},
                                           ReservedCase{ModelFamily::Toka4700, u"program24.prg", true},
                                           ReservedCase{ModelFamily::Toka4700, u"PROGRAM25.PRG", false},
                                           ReservedCase{ModelFamily::Toka4700, u"PROGRAM01.PRG", false},
                                           ReservedCase{ModelFamily::Toka4700, u"PROGRAM1.PRG ", false},
                                           ReservedCase{ModelFamily::Toka2700, u"Program16.Pg1", true},
                                           ReservedCase{ModelFamily::Toka2700, u"PROGRAM17.PG1", false},
                                           ReservedCase{ModelFamily::Toka2700, u"PROGRAM3.PRG", false},
                                           ReservedCase{ModelFamily::Toka4700Klima, u"PROGRAM3.PRG", false},
                                           ReservedCase{ModelFamily::Toka4700Klima, u"PROGRAM3.PRGk",
                                                        false}));

TEST_F(ProgramFile, DefaultFilesLiveInTheModelFolders) {
    EXPECT_EQ(DefaultProgramFile(tc.ctx->paths, ModelFamily::Toka4700Klima),
              ProgramFolder(tc.ctx->paths, ModelFamily::Toka4700Klima) / "$$$$$$.PRGk");
}

}  // namespace
}  // namespace kalvent
