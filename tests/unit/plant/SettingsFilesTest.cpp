/*
 * Starts each plant settings test on a fresh context and checks what loading and saving leave on
 * disk and in memory. Most tests create the folder tree first, then load, and compare raw file
 * bytes or the context's fields with fixed values. The byte offsets and sizes pin the file layout,
 * so a changed layout fails here even where a round trip would still succeed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ProgramFolders.h"
#include "plant/SettingsFiles.h"
#include "support/TestContext.h"
#include "texts/ErrorTexts.h"

namespace kalvent {
namespace {

std::uintmax_t SizeOf(const std::filesystem::path& p) {
    return std::filesystem::file_size(p);
}

// A file that cannot be opened gives an empty vector, on which the all-zero loops would pass
// without checking anything; the size checks before them rule that out.
std::vector<unsigned char> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SettingsFiles, FirstStartOnEmptyRootCreatesTreeAndZeroFiles) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    CreateFolderTree(ctx.paths);
    LoadLastStatus(ctx);
    LoadSettingsAtStart(ctx);

    for (const auto& folder : PlantFolderTree(ctx.paths))
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(ctx.paths.Logs() / "E24"));
    EXPECT_TRUE(std::filesystem::is_directory(ctx.paths.Logs() / "P1"));
    EXPECT_EQ(SizeOf(ctx.paths.SysParameterFile()), 144u);
    EXPECT_EQ(SizeOf(ctx.paths.RelayParameterFile()), 1920u);
    EXPECT_EQ(SizeOf(ctx.paths.ParameterFile()), 2850u);
    EXPECT_EQ(SizeOf(ctx.paths.BatchNumberFile()), 96u);
    for (auto b : ReadAll(ctx.paths.SysParameterFile()))
        ASSERT_EQ(b, 0);
    for (auto b : ReadAll(ctx.paths.BatchNumberFile()))
        ASSERT_EQ(b, 0);
    // Unlike the four block files, a missing last status is not created by loading; it appears
    // only once it is saved.
    EXPECT_FALSE(std::filesystem::exists(ctx.paths.LastStatusFile()));
    EXPECT_TRUE(t.op.Messages().empty());
    EXPECT_EQ(ctx.table.InstallationKind(0), kUnconfiguredKind);
}

TEST(SettingsFiles, LoadedAddressSetsActiveAndReleased) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    CreateFolderTree(ctx.paths);
    std::array<std::uint8_t, 144> block{};
    // Index 3 is installation 4 in each byte column. The stored 2 is read back as kind 1, while
    // index 2 stays zero and shows that its active flag is not set.
    block[3] = 2;         // installation 4: Toka 4700 type B
    block[96 + 3] = 105;  // ipOctet, active and released left 0
    block[120 + 3] = 105;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load.
    std::ofstream(ctx.paths.SysParameterFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()), block.size());
    LoadSettingsAtStart(ctx);
    EXPECT_EQ(ctx.table.ActiveFlag(3), 1);
    EXPECT_EQ(ctx.table.ReleasedFlag(3), 1);
    EXPECT_EQ(ctx.table.ActiveFlag(2), 0);
    EXPECT_EQ(ctx.table.InstallationKind(3), 1);
}

TEST(SettingsFiles, LastStatusDefaultsAtTheirOffsets) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    CreateFolderTree(ctx.paths);
    LoadLastStatus(ctx);
    ASSERT_TRUE(SaveLastStatus(ctx));
    auto bytes = ReadAll(ctx.paths.LastStatusFile());
    // A wrong size must stop the test, as the lambdas below index without a range check.
    ASSERT_EQ(bytes.size(), 2312u);
    auto u16At = [&](std::size_t offset) {
        std::u16string s;
        // Joins little-endian byte pairs until a zero pair, so each text needs its terminator:
        // 0x47, 0x00 gives u'G'.
        for (std::size_t k = offset; bytes[k] || bytes[k + 1]; k += 2)
            s += char16_t(bytes[k] | bytes[k + 1] << 8);
        return s;
    };
    auto u32At = [&](std::size_t o) {
        return bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | bytes[o + 3] << 24;
    };
    EXPECT_EQ(u32At(0), 0);
    EXPECT_EQ(u32At(4), 0);
    EXPECT_EQ(u16At(20), PathText(ProgramFolder(ctx.paths, ModelFamily::Toka4700) / "$$$$$$.PRG"));
    EXPECT_EQ(u16At(540), PathText(ProgramFolder(ctx.paths, ModelFamily::Toka4700Klima) / "$$$$$$.PRGk"));
    EXPECT_EQ(u16At(1060), PathText(ProgramFolder(ctx.paths, ModelFamily::Toka2700) / "$$$$$$.PG1"));
    EXPECT_EQ(u16At(1580), u"GERMAN");
    EXPECT_EQ(u16At(1622), u"");
    EXPECT_EQ((std::vector<unsigned char>(bytes.begin() + 1788, bytes.begin() + 1800)),
              (std::vector<unsigned char>{255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}));
    EXPECT_EQ(u16At(1912), u"sqlexpress");
    EXPECT_EQ(u16At(2112), u"\\sqlexpress");
}

TEST(SettingsFiles, LastStatusRoundTripAndBadSelection) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    CreateFolderTree(ctx.paths);
    LoadLastStatus(ctx);
    ctx.temperatureUnit = 1;
    ctx.selectedInstallation = 11;
    ASSERT_TRUE(SaveLastStatus(ctx));
    // Cleared so that the 1 and 11 expected below can only come from the file.
    ctx.temperatureUnit = 0;
    ctx.selectedInstallation = 0;
    LoadLastStatus(ctx);
    EXPECT_EQ(ctx.temperatureUnit, 1);
    EXPECT_EQ(ctx.selectedInstallation, 11);

    // A selection outside the plant (damaged file) falls back to installation 1.
    ctx.lastStatus.SetSelectedInstallation(99);
    // Written directly because SaveLastStatus takes the selection from the context, which still
    // holds 11, not the 99 set in the block.
    ctx.BlockFiles().Save(ctx.lastStatus.Bytes(), ctx.paths.LastStatusFile(), ErrorText::CannotWriteFile);
    LoadLastStatus(ctx);
    EXPECT_EQ(ctx.selectedInstallation, 0);
}

TEST(SettingsFiles, HeaderTextIsCutToEightyCharacters) {
    LastStatus status;
    status.SetHeaderText(std::u16string(100, u'x'));
    EXPECT_EQ(status.HeaderText(), std::u16string(80, u'x'));
}

}  // namespace
}  // namespace kalvent
