/*
 * Exercises the Toka2700 image, which keeps nine steps of eight bytes and a header with checks for
 * each program. Tests select a program and step, fill stepBuffer and call StoreStep, then look at
 * steps and headers directly. Comparing EncodeFile before and after shows whether anything else
 * changed. The last test sends the image through an installation record and back.
 */
#include <gtest/gtest.h>

#include "programs/ProgramImages.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

class SmallImage : public ::testing::Test {
  protected:
    test::TestContext tc;
    Toka2700Image& image = tc.Programs().toka2700;

    // The header keeps the low byte of the sum over all step bytes, and a second byte that brings
    // the total to 0 modulo 256. The step stored for program 4 below adds up to 382 by itself,
    // giving 0x7E and 0x82.
    void ExpectChecks(int p) {
        unsigned sum = 0;
        for (const auto& s : image.steps[static_cast<std::size_t>(p)]) {
            for (auto b : s.Bytes())
                sum += b;
        }
        EXPECT_EQ(image.headers[static_cast<std::size_t>(p)].sum, sum & 0xFF);
        EXPECT_EQ((image.headers[static_cast<std::size_t>(p)].sum +
                   image.headers[static_cast<std::size_t>(p)].negSum) &
                      0xFF,
                  0);
    }
};

TEST_F(SmallImage, DefaultsOfProgram99DependOnTheTypeSet) {
    image.InitialiseWithDefaults(17);
    EXPECT_EQ(image.steps[99][0].Function(), 3);
    EXPECT_EQ(image.steps[99][2].Function(), 3);
    image.InitialiseWithDefaults(18);
    EXPECT_EQ(image.steps[99][0].Function(), 5);
    // Function 9 for 5 minutes; the step at index 3 is function 1 for 20 minutes at 80 degrees.
    // Index 4 is empty, which fits the four steps shown for program 99.
    EXPECT_EQ(image.steps[99][1], (SmallStep{9, 5, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(image.steps[99][3], (SmallStep{1, 20, 0, 80, 0, 0, 0, 0x80}));
    EXPECT_EQ(image.steps[99][4], SmallStep{});
    ExpectChecks(99);
    EXPECT_EQ(image.currentProgram, 1);
    EXPECT_EQ(image.currentStep, 1);
}

TEST_F(SmallImage, StoreClearsContradictoryDeltaModeAndUpdatesChecks) {
    image.currentProgram = 4;
    image.currentStep = 9;
    image.stepBuffer = SmallStep{0x37, 5, 1, 90, 70, 3, 0x11, 0xBD};
    image.StoreStep();
    // 0xBD has both delta bits, 0x10 and 0x20. They exclude each other, so both are cleared and
    // 0x8D remains.
    EXPECT_EQ(image.steps[4][8].modeFlags, 0x8D);
    EXPECT_EQ(image.steps[4][8].free, 0x11);
    ExpectChecks(4);
    image.headers[4].reserved0 = 7;
    image.ClearStep();
    EXPECT_EQ(image.steps[4][8], SmallStep{});
    // Clearing a step keeps the reserved header byte, whereas ClearProgram below resets the whole
    // header.
    EXPECT_EQ(image.headers[4].reserved0, 7);
    image.StoreStep();
    image.ClearProgram();
    EXPECT_EQ(image.headers[4], SmallProgramHeader{});
}

TEST_F(SmallImage, StepOutsideOneToNineIsNotStored) {
    image.InitialiseWithDefaults(16);
    auto before = image.EncodeFile();
    image.currentProgram = 5;
    image.currentStep = 10;
    image.stepBuffer = SmallStep{1, 1, 1, 1, 1, 1, 1, 1};
    image.StoreStep();
    image.currentStep = 0;
    image.StoreStep();
    // Equal bytes also show that the current program, current step and buffer, all changed above,
    // are not part of the file.
    EXPECT_EQ(image.EncodeFile(), before);
}

TEST_F(SmallImage, ShownSteps) {
    EXPECT_EQ(Toka2700Image::ShownSteps(1), 9);
    EXPECT_EQ(Toka2700Image::ShownSteps(97), 9);
    EXPECT_EQ(Toka2700Image::ShownSteps(98), 1);
    EXPECT_EQ(Toka2700Image::ShownSteps(99), 4);
}

TEST_F(SmallImage, ExportImportCarryStepsAndHeadersButNotNames) {
    image.InitialiseWithDefaults(17);
    image.headers[2].reserved1 = 0x42;
    image.names.Set(99, u"Reinigung");
    image.ExportToInstallation(20);
    const auto& area = tc.ctx->Record(20).program2700;
    // Headers take 4 bytes each and programs 72, nine steps of 8, so 99 * 72 is the first step of
    // program 99.
    EXPECT_EQ(area.programHeaders[2 * 4 + 1], 0x42);
    EXPECT_EQ(area.steps[99 * 72 + 0], 3);
    EXPECT_EQ(area.steps[99 * 72 + 1], 20);

    auto before = image.EncodeFile();
    image.InitialiseWithDefaults(16);
    image.names.Set(99, u"anders");
    image.ImportFromInstallation(20);
    EXPECT_EQ(image.names.Get(99), u"anders");
    // The encoded file includes the names, so the old name must be back before the comparison.
    image.names.Set(99, u"Reinigung");
    EXPECT_EQ(image.EncodeFile(), before);
}

}  // namespace
}  // namespace kalvent
