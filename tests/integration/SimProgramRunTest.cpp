// Programs run from the simulated controller's own memory, in program time.
#include <gtest/gtest.h>

#include <set>

#include "core/ControllerProtocol.h"
#include "sim/SimController.h"

namespace kalvent {
namespace {

// Installation 2 gives the batch numbers 2001 and 2002 expected below. The core starts at 10
// degrees, under every chamber value used here, so a step that ends on the core temperature has
// some way to go.
ControllerDef Def(SimModel model, double chamber = 20) {
    ControllerDef s;
    s.installation = 2;
    s.model = model;
    s.variant = DefaultVariant(model);
    s.chamber = chamber;
    s.core = 10;
    return s;
}

// Puts a step into slot `slot` of a 4700 memory with valid check bytes.
void PutSlot(SimMemory& m, int slot, std::array<std::uint8_t, 10> bytes) {
    // A slot is 12 bytes: ten of data, their sum modulo 256 and its negation. The data of slot 300
    // below adds up to 110, so its pair is 0x6E and 0x92.
    std::uint8_t sum = 0;
    for (int k = 0; k < 10; ++k) {
        m.slots4700[static_cast<std::size_t>(12 * slot + k)] = bytes[static_cast<std::size_t>(k)];
        sum = static_cast<std::uint8_t>(sum + bytes[static_cast<std::size_t>(k)]);
    }
    m.slots4700[static_cast<std::size_t>(12 * slot + 10)] = sum;
    m.slots4700[static_cast<std::size_t>(12 * slot + 11)] = static_cast<std::uint8_t>(0 - sum);
}

void SetProgram4700(SimMemory& m, int program, int first, const std::vector<int>& slots) {
    // Only the low bytes of the step count and of the first order index are written, so both must
    // stay below 256; the high bytes keep what the memory held.
    m.headers4700[static_cast<std::size_t>(8 * program)] = static_cast<std::uint8_t>(slots.size());
    m.headers4700[static_cast<std::size_t>(8 * program + 2)] = static_cast<std::uint8_t>(first);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        // Slot numbers can exceed a byte and are stored low byte first: 300 becomes 0x2C, 0x01.
        m.order4700[2 * (static_cast<std::size_t>(first) + s)] = static_cast<std::uint8_t>(slots[s] & 0xFF);
        m.order4700[2 * (static_cast<std::size_t>(first) + s) + 1] = static_cast<std::uint8_t>(slots[s] >> 8);
    }
}

TEST(SimProgramRun, Toka4700RunsItsStepsWithSetpointsTimesRelaysAndEnds) {
    SimController c(Def(SimModel::Toka4700, 58));
    SimMemory& m = c.Memory();
    // Step 1: function 3, 2 min at 60 degrees, 40 % humidity. Step 2: function 7, until the core
    // reaches 50 degrees, chamber 80, Delta-T 15 with Delta-T mode. A step with a broken check
    // pair sits between them and is skipped.
    PutSlot(m, 300, {5, 3, 2, 0, 60, 0, 40, 0, 0x00, 0});
    // In the slot data, byte 1 is the function, 2 the minutes, 4 the chamber, 5 the core, 6 the
    // humidity, 7 the Delta-T, 8 the advance flags and 9 the step flags.
    PutSlot(m, 301, {5, 7, 0, 0, 80, 50, 0, 15, 0x11, 1});
    PutSlot(m, 302, {5, 9, 9, 0, 90, 0, 0, 0, 0x00, 0});
    // Flipping one bit turns the sum 0x71 into 0x70, which no longer matches the data or its
    // negation 0x8F.
    m.slots4700[12 * 302 + 10] ^= 1;
    // The order list decides the sequence, not the slot numbers, so the broken slot 302 really
    // stands between the two good ones.
    SetProgram4700(m, 5, 100, {300, 302, 301});
    for (std::size_t k = 0; k < 5; ++k)
        m.relay4700[5 * 3 + k] = static_cast<std::uint8_t>(0x11 * (k + 1));

    std::string error;
    ASSERT_TRUE(c.StartProgram(5, error)) << error;
    StatusRecord s = c.Status();
    EXPECT_EQ(s.programState, 3);
    EXPECT_EQ(s.operatingMode, mode::kAutomatic);
    EXPECT_EQ(s.programNumber, 5);
    EXPECT_EQ(s.stepNumber, 1);
    EXPECT_EQ(s.stepFunction, 3);
    EXPECT_EQ(s.chamberSetpoint, 6000);
    EXPECT_EQ(s.humiditySetpoint, 400);
    EXPECT_EQ(s.batchNumber, 2001);
    EXPECT_EQ(s.relayOutputs, (std::array<std::uint8_t, 5>{0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_FALSE(c.StartProgram(6, error)) << "one program at a time";

    // Advance counts in seconds, so 61 gives 1 min 1 s. The chamber starts at 58, near enough to
    // 60 for the step time to run at once.
    c.Advance(61);
    s = c.Status();
    EXPECT_EQ(s.stepMinutes, 1);
    EXPECT_EQ(s.stepSeconds, 1);
    EXPECT_EQ(s.waitMinutes, 0) << "the chamber was within reach of its set-point";
    EXPECT_GT(s.analogValue[0], 5800);

    // Now 121 s have passed, one more than the 2 minutes of step 1. The next good slot is reported
    // as step 2, so the skipped one is not counted, and the step clock starts again.
    c.Advance(60);
    s = c.Status();
    EXPECT_EQ(s.stepNumber, 2);
    EXPECT_EQ(s.stepFunction, 7);
    EXPECT_EQ(s.advanceFlags, 0x11);
    EXPECT_EQ(s.deltaT, 15);
    EXPECT_EQ(s.stepFlags, 1);
    EXPECT_EQ(s.coreSetpoint, 5000);
    EXPECT_EQ(s.stepMinutes, 0);

    int minutes = 0;
    // The limit of 600 minutes keeps a program that never ends from hanging the test; the real
    // demand is the 240 checked below.
    while (c.Running() && minutes < 600) {
        c.Advance(60);
        ++minutes;
    }
    s = c.Status();
    EXPECT_EQ(s.programState, 9);
    EXPECT_GE(s.analogValue[2], 4995) << "ended when the core reached its set-point";
    EXPECT_LT(minutes, 240);
    EXPECT_EQ(s.operatingMode, 0);
    EXPECT_EQ(s.relayOutputs, (std::array<std::uint8_t, 5>{}));
}

TEST(SimProgramRun, TimeStepWaitsForTheChamberBeforeItsTimeRuns) {
    SimController c(Def(SimModel::Toka4700, 20));
    PutSlot(c.Memory(), 400, {8, 1, 10, 0, 70, 0, 0, 0, 0x00, 0});
    SetProgram4700(c.Memory(), 8, 150, {400});
    std::string error;
    ASSERT_TRUE(c.StartProgram(8, error));
    // From 20 degrees the set-point of 70 is far off, so both minutes count as waiting and none as
    // step time.
    c.Advance(120);
    StatusRecord s = c.Status();
    EXPECT_EQ(s.waitMinutes, 2);
    EXPECT_EQ(s.stepMinutes, 0);
    // 12 minutes have now passed in all. At least 8 but fewer than 10 went into waiting, and the
    // step clock has taken over from there.
    c.Advance(600);
    s = c.Status();
    EXPECT_EQ(s.programState, 3);
    EXPECT_GT(s.stepMinutes, 0);
    EXPECT_GE(s.waitMinutes, 8) << "the wait stops counting once the chamber is near its set-point";
    EXPECT_LT(s.waitMinutes, 10);
    EXPECT_GT(s.analogValue[0], 6500);
}

TEST(SimProgramRun, ProgramWithoutStepsRunsTheDemo) {
    for (SimModel model : {SimModel::Toka4700, SimModel::Toka4700Klima, SimModel::Toka2700}) {
        SimController c(Def(model));
        std::string error;
        // Nothing was written to program 42, so the memory is as fresh as the constructor left it.
        // The status must still name the program asked for.
        ASSERT_TRUE(c.StartProgram(42, error));
        EXPECT_EQ(c.Status().programNumber, 42);
        EXPECT_GT(c.Status().chamberSetpoint, 0);
        std::set<int> steps;
        // Step numbers are sampled once a program minute, for at most a day, so the loop ends even
        // if the demo does not.
        for (int minute = 0; minute < 24 * 60 && c.Running(); ++minute) {
            c.Advance(60);
            steps.insert(c.Status().stepNumber);
        }
        EXPECT_FALSE(c.Running()) << ModelName(model);
        EXPECT_EQ(c.Status().programState, 9);
        EXPECT_GE(steps.size(), 3u) << ModelName(model);
    }
}

TEST(SimProgramRun, Toka2700RunsItsNineStepLayout) {
    SimController c(Def(SimModel::Toka2700, 50));
    SimMemory& m = c.Memory();
    // Program 3, step 1: function 4, humidity level 6, 1 min at 52 degrees. Step 2 empty.
    // Step 3: function 2, chamber 45 falling (code 6).
    std::uint8_t* p = m.steps2700.data() + 3 * 72;
    // The first byte packs two values: in 0x64 the upper half is humidity level 6, reported as
    // 600, and the lower half is function 4.
    const std::uint8_t step1[8] = {0x64, 1, 0, 52, 0, 0, 0, 0x80};
    const std::uint8_t step3[8] = {0x02, 0, 0, 45, 0, 0, 0, 0x86};
    std::copy(step1, step1 + 8, p);
    std::copy(step3, step3 + 8, p + 16);
    // Two relay bytes for each function here, so those of function 4 are at 8 and 9.
    m.relay2700[8] = 0x5A;
    m.relay2700[9] = 0xA5;
    std::string error;
    ASSERT_TRUE(c.StartProgram(3, error));
    StatusRecord s = c.Status();
    EXPECT_EQ(s.controllerVariant, 5);
    EXPECT_EQ(s.stepFunction, 4);
    EXPECT_EQ(s.humiditySetpoint, 600);
    EXPECT_EQ(s.relayOutputs[0], 0x5A);
    EXPECT_EQ(s.relayOutputs[1], 0xA5);
    c.Advance(61);
    s = c.Status();
    EXPECT_EQ(s.stepNumber, 2) << "the empty step is left out";
    EXPECT_EQ(s.stepFunction, 2);
    // Memory and status code the same condition differently: 6 in the step's last byte becomes
    // 0x0A here, so the value cannot be copied across as it is.
    EXPECT_EQ(s.advanceFlags & 0x0F, 0x0A) << "chamber falling in the status coding";
    for (int k = 0; k < 120 && c.Running(); ++k)
        c.Advance(60);
    EXPECT_EQ(c.Status().programState, 9);
    EXPECT_LE(c.Status().analogValue[0], 4500);
}

TEST(SimProgramRun, StopEndsTheProgramAndTheManualModeReturns) {
    ControllerDef def = Def(SimModel::Toka4700Klima);
    // A manual mode is set beforehand because the default definition would not show whether it is
    // restored or merely cleared.
    def.operatingMode = 0x20;
    SimController c(def);
    std::string error;
    ASSERT_TRUE(c.StartProgram(1, error));
    EXPECT_EQ(c.Status().operatingMode, mode::kAutomatic);
    c.Advance(300);
    c.StopProgram();
    StatusRecord s = c.Status();
    // A stop leaves the same state 9 as a program that ran to its end, and the set-points fall
    // back to 0.
    EXPECT_EQ(s.programState, 9);
    EXPECT_EQ(s.operatingMode, 0x20);
    EXPECT_EQ(s.chamberSetpoint, 0);
    ASSERT_TRUE(c.StartProgram(1, error)) << "a new batch can start after the end";
    // Each start takes the next batch number, even after a stopped program: 2001 was the first, so
    // this is 2002.
    EXPECT_EQ(c.Status().batchNumber, 2002);
}

}  // namespace
}  // namespace kalvent
