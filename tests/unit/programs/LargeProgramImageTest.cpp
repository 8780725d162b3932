/*
 * Exercises the step memory of the large program layout directly in the image. The directory gives
 * each program a start and a count in the order table, and the order entries point to the step
 * slots, which name their owner. A test sets currentProgram and currentStep, fills stepBuffer, and
 * then loads, stores, inserts or deletes through these three. LoadStep and InsertStep return true
 * when they fail. After changes to the structure, ExpectConsistent walks the three tables and
 * checks that they still agree.
 */
#include <gtest/gtest.h>

#include "programs/ProgramImages.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

class LargeImage : public ::testing::Test {
  protected:
    test::TestContext tc;
    // Refers into tc, so tc has to be declared first.
    Toka4700Image& image = tc.Programs().toka4700;

    // Appends n steps to program p; the steps carry their position in the minutes byte.
    void Grow(int p, int n) {
        image.currentProgram = static_cast<std::uint8_t>(p);
        for (int k = 0; k < n; ++k) {
            // InsertStep places the new step behind the current one, so pointing at the last step
            // makes it an append.
            image.currentStep = static_cast<std::uint8_t>(image.StepCount(p));
            image.stepBuffer = StepSlot{};
            // The position the new step is about to get: in a program with one step the next one
            // carries 2. The first step is not touched and keeps 0 in a fresh image.
            image.stepBuffer.minutes = static_cast<std::uint8_t>(image.StepCount(p) + 1);
            // True would mean refused. A fatal failure in a helper ends the helper, not the
            // calling test.
            ASSERT_FALSE(image.InsertStep());
        }
    }
    // Moves the current program and step and overwrites stepBuffer, so a test that still needs
    // them must set them again. It uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::uint8_t Minutes(int p, int s) {
        image.currentProgram = static_cast<std::uint8_t>(p);
        image.currentStep = static_cast<std::uint8_t>(s);
        EXPECT_FALSE(image.LoadStep());
        return image.stepBuffer.minutes;
    }
    // Layout invariants: contiguous order run, owners match, the rest marked unused/free.
    void ExpectConsistent() {
        // The order index at which the next program has to start; a gap or an overlap between two
        // programs shows as a mismatch with firstOrderIndex.
        int next = 0;
        std::vector<int> uses(kLargeSlots, 0);
        for (int p = 0; p < kPrograms; ++p) {
            const auto& d = image.directory[static_cast<std::size_t>(p)];
            ASSERT_EQ(d.firstOrderIndex, next) << "program " << p;
            ASSERT_GE(d.stepCount, 1);
            for (int s = 0; s < d.stepCount; ++s) {
                int slot = image.orderTable[static_cast<std::size_t>(next + s)];
                // Fatal, because the next two lines use the value as an index.
                ASSERT_LT(slot, kLargeSlots);
                EXPECT_EQ(image.stepSlots[static_cast<std::size_t>(slot)].owner, p);
                ++uses[static_cast<std::size_t>(slot)];
            }
            next += d.stepCount;
        }
        for (int k = next; k < kLargeSlots; ++k)
            EXPECT_EQ(image.orderTable[static_cast<std::size_t>(k)], 0x55AA);
        for (int k = 0; k < kLargeSlots; ++k) {
            bool free = image.stepSlots[static_cast<std::size_t>(k)].owner == StepSlot::kFree;
            // An owned slot must be referenced exactly once and a free slot not at all. This
            // catches both a slot lost by a delete and a slot shared by two steps.
            EXPECT_EQ(uses[static_cast<std::size_t>(k)], free ? 0 : 1) << "slot " << k;
        }
    }
};

TEST_F(LargeImage, FreshImageHasOneEmptyInvalidStepPerProgram) {
    // In a fresh image program k uses order entry k and slot k, and the entries from 100 on carry
    // the unused mark.
    for (int k = 0; k < kLargeSlots; ++k) {
        EXPECT_EQ(image.orderTable[static_cast<std::size_t>(k)], k < 100 ? k : 0x55AA);
    }
    ExpectConsistent();
    image.currentProgram = 7;
    image.currentStep = 1;
    // The load reports failure and still fills the buffer with an empty step that carries the
    // program's own number.
    EXPECT_TRUE(image.LoadStep());  // a fresh slot has no check bytes
    EXPECT_EQ(image.stepBuffer.owner, 7);
    EXPECT_EQ(image.names.Get(7), u"***                      ");
}

TEST_F(LargeImage, MemoryIsFullAfter1925InsertsAndRefusesTheNext) {
    int inserts = 0;
    // Program 0 keeps its single step. Programs 1 to 19 take 98 more each, which makes 1862, and
    // program 20 takes the remaining 63, so 1925 in total. With the 100 first steps that is 2025
    // slots.
    for (int p = 1; p < kPrograms && !image.MemoryFull(); ++p) {
        while (image.StepCount(p) < kMaxStepsPerProgram && !image.MemoryFull()) {
            Grow(p, 1);
            ++inserts;
        }
    }
    EXPECT_EQ(inserts, 1925);
    EXPECT_TRUE(image.MemoryFull());
    ExpectConsistent();
    auto order = image.orderTable;
    // Program 50 still has one step, so the refusal can come from the full memory alone and not
    // from the limit per program.
    image.currentProgram = 50;
    image.currentStep = 1;
    EXPECT_TRUE(image.InsertStep());
    EXPECT_EQ(image.StepCount(50), 1);
    EXPECT_EQ(image.orderTable, order);
}

TEST_F(LargeImage, InsertRefusedAt99Steps) {
    Grow(3, 98);
    EXPECT_EQ(image.StepCount(3), 99);
    // Grow left program 3 selected. Few slots are in use here, so the limit of 99 steps is what
    // refuses the insert, and the current step must not move on.
    image.currentStep = 10;
    EXPECT_TRUE(image.InsertStep());
    EXPECT_EQ(image.StepCount(3), 99);
    EXPECT_EQ(image.currentStep, 10);
}

TEST_F(LargeImage, InsertShiftsLaterProgramsOnly) {
    // Slots 0 to 99 hold the first steps, so these two take 100 and 101, and the insert below gets
    // 102.
    Grow(5, 2);  // steps with minutes 1 (empty first step: 0), 2, 3
    auto before = image.directory;
    image.currentProgram = 5;
    image.currentStep = 3;
    image.stepBuffer = StepSlot{};
    image.stepBuffer.minutes = 42;
    ASSERT_FALSE(image.InsertStep());
    EXPECT_EQ(image.currentStep, 4);
    for (int q = 0; q <= 4; ++q)
        EXPECT_EQ(image.directory[q], before[q]) << q;
    // One more order entry in program 5 pushes the start of each later program up by one.
    for (int q = 6; q < kPrograms; ++q)
        EXPECT_EQ(image.directory[q].firstOrderIndex, before[q].firstOrderIndex + 1) << q;
    EXPECT_EQ(image.StepCount(5), 4);
    EXPECT_EQ(Minutes(5, 3), 3);
    EXPECT_EQ(Minutes(5, 4), 42);
    // The new step took the first free slot.
    EXPECT_EQ(image.orderTable[image.directory[5].firstOrderIndex + 3], 102);
    ExpectConsistent();
}

TEST_F(LargeImage, DeletingStepOneKeepsItsSlotAndFreesStepTwos) {
    Grow(9, 2);
    std::uint16_t first = image.directory[9].firstOrderIndex;
    std::uint16_t slot1 = image.orderTable[first];
    std::uint16_t slot2 = image.orderTable[first + 1];
    image.currentProgram = 9;
    image.currentStep = 1;
    // The minutes were 0, 2, 3. Step 1 cannot give up its slot, so the content of step 2 moves
    // into it and the slot of step 2 is freed; 2, 3 remain.
    image.DeleteStep();
    EXPECT_EQ(image.StepCount(9), 2);
    EXPECT_EQ(image.orderTable[first], slot1);
    EXPECT_EQ(image.stepSlots[slot2].owner, StepSlot::kFree);
    EXPECT_EQ(Minutes(9, 1), 2);
    EXPECT_EQ(Minutes(9, 2), 3);
    EXPECT_EQ(image.directory[10].firstOrderIndex, first + 2);
    ExpectConsistent();
}

TEST_F(LargeImage, DeleteOfTheOnlyStepDoesNothing) {
    image.currentProgram = 4;
    image.currentStep = 1;
    // A program has at least one step, an invariant that ExpectConsistent checks as well.
    image.DeleteStep();
    EXPECT_EQ(image.StepCount(4), 1);
    ExpectConsistent();
}

TEST_F(LargeImage, ClearProgramKeepsFirstStepAndName) {
    image.currentProgram = 12;
    image.currentStep = 1;
    image.stepBuffer = StepSlot{};
    image.stepBuffer.minutes = 33;
    // Has to happen before Grow, which replaces the buffer; the 33 is then held by the slot of
    // step 1 and must outlive ClearProgram.
    image.StoreStep();
    Grow(12, 6);
    image.names.Set(12, u"Schinken");
    image.currentProgram = 12;
    image.ClearProgram();
    EXPECT_EQ(image.StepCount(12), 1);
    EXPECT_EQ(image.currentStep, 1);
    EXPECT_EQ(Minutes(12, 1), 33);
    EXPECT_EQ(image.names.Get(12), u"Schinken");
    ExpectConsistent();
}

struct NormaliseCase {
    std::uint8_t function, modeIn, modeOut, functionOut;
};
// Uses WithParamInterface because LargeImage already derives from Test; TestWithParam would bring
// in a second Test base.
class StoreStepNormalises : public LargeImage, public ::testing::WithParamInterface<NormaliseCase> {};

TEST_P(StoreStepNormalises, ModeAndFunction) {
    image.currentProgram = 2;
    image.currentStep = 1;
    image.stepBuffer = StepSlot{};
    image.stepBuffer.function = GetParam().function;
    image.stepBuffer.modeFlags = GetParam().modeIn;
    image.StoreStep();
    // False shows that StoreStep also wrote valid check bytes. The values compared below come from
    // the slot and not from what the test put in the buffer.
    EXPECT_FALSE(image.LoadStep());
    EXPECT_EQ(image.stepBuffer.modeFlags, GetParam().modeOut);
    EXPECT_EQ(image.stepBuffer.function, GetParam().functionOut);
    EXPECT_EQ(image.stepBuffer.owner, 2);
}

// In these rows bits 0 to 2, bits 4 and 5, and bits 6 and 7 act as groups: one bit in a group is
// kept, more than one clears the group, and bit 3 passes through. 0x0D has bits 0 and 2 set, so
// 0x08 remains; 0x2C has one bit per group and stays. Function 15 is kept, 16 becomes 0.
INSTANTIATE_TEST_SUITE_P(Table, StoreStepNormalises,
                         ::testing::Values(NormaliseCase{1, 0xFB, 0x08, 1},   // every contradiction at once
                                           NormaliseCase{16, 0x49, 0x49, 0},  // function out of range
                                           NormaliseCase{15, 0x9A, 0x9A, 15}, NormaliseCase{3, 0x2C, 0x2C, 3},
                                           NormaliseCase{3, 0x07, 0x00, 3}, NormaliseCase{3, 0x0D, 0x08, 3},
                                           NormaliseCase{3, 0xF4, 0x04, 3}));

TEST_F(LargeImage, DamagedSlotReadsAsEmptyStepButIsNotRewritten) {
    image.currentProgram = 6;
    image.currentStep = 1;
    image.stepBuffer = StepSlot{};
    image.stepBuffer.chamberTemp = 70;
    image.StoreStep();
    // One flipped bit makes the slot fail its check. In a fresh image slot 6 is the one step of
    // program 6.
    image.stepSlots[6].negSum ^= 1;
    StepSlot damaged = image.stepSlots[6];
    EXPECT_TRUE(image.LoadStep());
    EXPECT_EQ(image.stepBuffer, (StepSlot{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.stepSlots[6], damaged);
}

TEST_F(LargeImage, StepBeyondTheProgramTouchesNoOtherProgram) {
    auto slotsBefore = image.stepSlots;
    image.currentProgram = 6;
    image.currentStep = 2;  // program 6 has one step; step 2 would be program 7's slot
    image.stepBuffer = StepSlot{};
    image.stepBuffer.chamberTemp = 99;
    image.StoreStep();
    EXPECT_EQ(image.stepSlots, slotsBefore);
    EXPECT_TRUE(image.LoadStep());
}

TEST_F(LargeImage, CorruptDirectoryStaysInsideTheArrays) {
    // The start lies far behind the end of the order table, and the order entry set next names no
    // existing slot. Each call below must notice this before it uses the value as an index.
    image.directory[99] = {60000, 2020, 0, 0};
    image.orderTable[5] = 0xFFFF;
    image.currentProgram = 99;
    image.currentStep = 200;
    EXPECT_TRUE(image.LoadStep());
    image.StoreStep();
    EXPECT_TRUE(image.InsertStep());
    image.DeleteStep();
    image.ClearProgram();
    image.currentProgram = 5;
    image.currentStep = 1;
    EXPECT_TRUE(image.LoadStep());
}

TEST_F(LargeImage, ExportImportRoundTripsThroughTheInstallationRecord) {
    Grow(1, 3);
    image.names.Set(1, u"Kochschinken");
    image.directory[4].reserved1 = 0xBEEF;
    image.ExportToInstallation(3);
    const auto& area = tc.ctx->Record(3).program4700;
    // A header takes 8 bytes with the step count first, so program 1 begins at byte 8. Names take
    // 26 bytes, 25 characters and a closing zero, so the name of program 1 runs from 26 and its
    // zero is at 51.
    EXPECT_EQ(area.programHeaders[8], 4);  // program 1: stepCount 4, little-endian
    EXPECT_EQ(area.programHeaders[9], 0);
    EXPECT_EQ(area.programNames[26], 'K');
    EXPECT_EQ(area.programNames[26 + 25], 0);
    std::vector<std::uint8_t> file = image.EncodeFile();

    // An image of the other large model reads the same record, which shows that both share one
    // layout.
    Toka4700KlimaImage& other = tc.Programs().toka4700Klima;
    other.ImportFromInstallation(3);
    EXPECT_EQ(other.EncodeFile(), file);
    EXPECT_EQ(other.names.Get(1), u"Kochschinken");
}

}  // namespace
}  // namespace kalvent
