/*
 * Tests how the page setup and the printer choice are kept in files below the status folder. Each
 * test works in its own temporary directory, and a recording operator collects the messages a user
 * would see. Files that are absent, of the wrong size, unreadable or impossible to write are set
 * up on disk first; then the returned values, the bytes left behind and the messages are checked.
 * The last test feeds texts straight to the parsers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "protocols/PrintSetup.h"
#include "support/RecordingOperator.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file; the temporary stream closes at the end of the statement, so the bytes
// are written before the next line runs.
void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PrintSetupTest : public ::testing::Test {
  protected:
    PrintSetupTest() { fs::create_directories(paths_.Status()); }
    PrintSetupFiles Files() { return PrintSetupFiles(paths_, texts_, op_); }

    // dir_ must come before paths_, which is built from its path. The constructor body runs after
    // all members exist.
    test::TempDir dir_;
    DataPaths paths_{dir_.Path(), dir_.Path() / "lab"};
    TextStore texts_;
    test::RecordingOperator op_;
};

TEST_F(PrintSetupTest, MissingPageSetupIsWrittenWithOneMillimetreMargins) {
    PrintSetupFiles files = Files();
    EXPECT_EQ(files.LoadPageSetup(true).Margins(), (PageMargins{100, 100, 100, 100}));
    const std::string bytes = Contents(files.PageSetupFile());
    ASSERT_EQ(bytes.size(), kPageSetupSize);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // The four margins are 32-bit little-endian numbers at bytes 44, 48, 52 and 56. 100 fits
        // in the low byte, so every other byte of the record is zero.
        const bool marginLow = k >= 44 && k < 60 && (k - 44) % 4 == 0;
        EXPECT_EQ(static_cast<unsigned char>(bytes[k]), marginLow ? 100 : 0) << "byte " << k;
    }
    EXPECT_TRUE(op_.Messages().empty());
}

TEST_F(PrintSetupTest, SavedMarginsAndPaperComeBack) {
    PrintSetupFiles files = Files();
    PageSetupRecord record = PageSetupRecord::Default();
    // Four different values, so that swapped sides would show.
    record.SetMargins({1500, 2000, 1000, 2500});
    record.SetPaperSize(21000, 29700);
    ASSERT_TRUE(files.SavePageSetup(record));
    const PageSetupRecord back = files.LoadPageSetup(false);
    EXPECT_EQ(back.Margins(), (PageMargins{1500, 2000, 1000, 2500}));
    EXPECT_EQ(back.PaperWidth(), 21000);
    EXPECT_EQ(back.PaperHeight(), 29700);
}

// A record of another size (a cut file, another program's record) reads as absent and stays.
TEST_F(PrintSetupTest, PageSetupOfAnotherSizeGivesDefaultsAndIsKept) {
    PrintSetupFiles files = Files();
    // The empty file matters too: it exists, so it must not be treated as missing and overwritten,
    // even though true is passed.
    for (std::size_t size : {std::size_t{0}, kPageSetupSize - 1, kPageSetupSize + 1, std::size_t{5000}}) {
        const std::string foreign(size, '\x7f');
        Put(files.PageSetupFile(), foreign);
        EXPECT_EQ(files.LoadPageSetup(true).Margins(), PageMargins{}) << size;
        EXPECT_EQ(Contents(files.PageSetupFile()), foreign);
    }
    EXPECT_TRUE(op_.Messages().empty());
}

TEST_F(PrintSetupTest, UnreadableFilesAreToldAndGiveDefaults) {
    PrintSetupFiles files = Files();
    // A directory under the file's name exists but cannot be read as a file.
    fs::create_directory(files.PageSetupFile());
    fs::create_directory(files.PrinterModeFile());
    EXPECT_EQ(files.LoadPageSetup(true).Margins(), PageMargins{});
    EXPECT_FALSE(files.LoadPrinterMode());
    const auto messages = op_.Messages();
    // One message for each file: after the failed read, no attempt to create the page setup adds
    // another.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].caption, "F E H L E R");
    EXPECT_EQ(messages[0].text, "Kann Datei " + files.PageSetupFile().string() + " nicht öffnen !");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
}

TEST_F(PrintSetupTest, PageSetupThatCannotBeWrittenIsTold) {
    // The fixture has already created this folder; it has to go before a file can take its name.
    fs::remove_all(paths_.Status());
    Put(paths_.Status(), "");  // a file where the folder should be
    PrintSetupFiles files = Files();
    EXPECT_EQ(files.LoadPageSetup(true).Margins(), PageMargins{});
    const auto messages = op_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Kann Datei " + files.PageSetupFile().string() + " nicht erzeugen !");
}

TEST_F(PrintSetupTest, PrinterChoiceComesBack) {
    PrintSetupFiles files = Files();
    const PrinterMode mode{21000, 29700, true, true, 1};
    // One call writes both files, the name and the mode, and each is read back by its own
    // function.
    ASSERT_TRUE(files.SavePrinter(std::string("Laser Büro 2"), mode));
    EXPECT_EQ(files.LoadPrinterMode(), mode);
    EXPECT_EQ(files.LoadPrinterName(), "Laser Büro 2");
}

TEST(PrinterFileFormTest, OtherFormsReadAsAbsent) {
    const std::string good = FormatPrinterMode({21000, 29700, false, true, 2});
    // Makes sure the uncut text is accepted, so the shortened case below can fail only because of
    // the cut.
    ASSERT_TRUE(ParsePrinterMode(good));
    // The binary record needs its explicit length, since a plain literal would end at the first
    // zero byte. The other cases each break one thing: the version, a flag other than 0 or 1, a
    // negative or too large paper size, or a missing duplex line.
    const std::string cases[] = {
        std::string("\x9c\x00\x04\x05", 4) + std::string(200, '\0'),  // a binary record
        good.substr(0, good.size() - 1),                              // cut before its last line end
        "Kalvent2 printer mode 2\npaper=1x1\nlandscape=0\ncolour=0\nduplex=0\n",
        "Kalvent2 printer mode 1\npaper=1x1\nlandscape=2\ncolour=0\nduplex=0\n",
        "Kalvent2 printer mode 1\npaper=-5x1\nlandscape=0\ncolour=0\nduplex=0\n",
        "Kalvent2 printer mode 1\npaper=99999999999x1\nlandscape=0\ncolour=0\nduplex=0\n",
        "Kalvent2 printer mode 1\npaper=1x1\nlandscape=0\ncolour=0\n",
        "",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(ParsePrinterMode(text)) << text;
    // The name file, too, is rejected without its final line end.
    EXPECT_FALSE(ParsePrinterName("Kalvent2 printer name 1\nLaser"));
    EXPECT_FALSE(ParsePrinterName(std::string("\x01\x02", 2)));
    // A control byte in a name cannot cut the file into a form that reads back differently.
    EXPECT_EQ(ParsePrinterName(FormatPrinterName("Laser\nzwei")), "Laser zwei");
}

}  // namespace
}  // namespace kalvent
