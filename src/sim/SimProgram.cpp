/*
 * Turns a controller's program memory, in either of two binary layouts, into a common list of
 * steps, and also supplies built-in demo steps and the contents of fresh memory. The readers go
 * through the stored steps in order and drop those that cannot run, so an empty list means there
 * is nothing to run.
 */
#include "sim/SimProgram.h"

#include <cstring>

namespace kalvent {

namespace {

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

bool Usable(const SimStep& s) {
    return s.seconds > 0 || s.AdvancesOnTemperature();
}

}  // namespace

// Follows three tables: the header gives a count and a first order entry, each order entry names a
// slot, and the slot holds the step. A slot that fails a check is skipped and the later ones are
// still read.
std::vector<SimStep> ReadProgram4700(const SimMemory& memory, int program, bool klima) {
    std::vector<SimStep> steps;
    if (program < 0 || program >= kSimPrograms)
        return steps;
    const std::uint8_t* header = memory.headers4700.data() + 8 * program;
    int count = U16(header);
    int first = U16(header + 2);
    if (count > 99)
        count = 99;
    for (int s = 0; s < count; ++s) {
        int index = first + s;
        if (index >= kSimOrderEntries)
            break;
        int slot = U16(memory.order4700.data() + 2 * index);
        // An unused entry, 0x55AA = 21930, is beyond the last slot and is skipped here too.
        if (slot >= kSimOrderEntries)
            continue;
        const std::uint8_t* b = memory.slots4700.data() + kSimSlotSize * slot;
        std::uint8_t sum = 0;
        for (int k = 0; k < 10; ++k)
            sum = static_cast<std::uint8_t>(sum + b[k]);
        // Byte 10 holds the sum of bytes 0 to 9 modulo 256 and byte 11 its negative: a sum of 0x2A
        // needs 0x2A and 0xD6. The free mark 0xC3 is 195, which matches no program number.
        if (b[0] != program || b[10] != sum || b[11] != static_cast<std::uint8_t>(0 - sum))
            continue;
        SimStep step;
        step.function = static_cast<std::uint8_t>(b[1] & 0x0F);
        // Byte 3 counts hours and byte 2 minutes: 1 and 30 give 5400 seconds.
        step.seconds = (b[3] * 60 + b[2]) * 60;
        step.chamber = b[4];
        // Function 11 of the Toka 4700 (liquid smoke) carries partial times instead of a core
        // temperature and a humidity.
        bool liquidSmoke = !klima && step.function == 11;
        step.core = liquidSmoke ? 0 : b[5];
        step.humidity = liquidSmoke ? 0 : b[6];
        step.deltaT = liquidSmoke ? 0 : b[7];
        step.advance = static_cast<std::uint8_t>(b[8] & 0x0F);
        step.deltaMode = static_cast<std::uint8_t>(b[8] & 0x30);
        step.showerFlags = static_cast<std::uint8_t>(b[9] & 0x01);
        if (Usable(step))
            steps.push_back(step);
    }
    return steps;
}

std::vector<SimStep> ReadProgram2700(const SimMemory& memory, int program) {
    std::vector<SimStep> steps;
    if (program < 0 || program >= kSimPrograms)
        return steps;
    for (int s = 0; s < kSimSteps2700; ++s) {
        // Steps lie in one flat table: step 3 of program 2, both counted from 0, starts at byte (2
        // * 9 + 3) * 8 = 168.
        const std::uint8_t* b = memory.steps2700.data() + (program * kSimSteps2700 + s) * kSimStepSize2700;
        SimStep step;
        step.function = static_cast<std::uint8_t>(b[0] & 0x0F);
        if (step.function > 9)
            step.function = 0;
        // The high four bits are humidity in tens: 0x73 is function 3 at 70 percent.
        step.humidity = ((b[0] >> 4) & 0x0F) * 10;
        step.seconds = (b[2] * 60 + b[1]) * 60;
        step.chamber = b[3];
        step.core = b[4];
        step.deltaT = b[5];
        // Small-layout advance codes: bits 0..1 core/chamber, bit 2 falling; the status byte
        // uses the large layout's coding with bit 3 for falling.
        std::uint8_t code = static_cast<std::uint8_t>(b[7] & 0x07);
        // Code 5, core falling, becomes 1 | 8 = 9. Code 4 has the falling bit without a sensor and
        // is set back to 0, advance by time.
        step.advance = static_cast<std::uint8_t>((code & 0x03) | ((code & 0x04) ? 0x08 : 0));
        if ((step.advance & 0x03) == 0)
            step.advance = 0;
        step.deltaMode = static_cast<std::uint8_t>(b[7] & 0x30);
        if (Usable(step))
            steps.push_back(step);
    }
    return steps;
}

std::vector<SimStep> DemoProgram(SimModel model) {
    // Redden, dry, smoke, cook to core temperature, shower: a smokehouse batch in miniature.
    auto step = [](int function, int minutes, int chamber, int core, int humidity, std::uint8_t advance) {
        SimStep s;
        s.function = static_cast<std::uint8_t>(function);
        s.seconds = minutes * 60;
        s.chamber = chamber;
        s.core = core;
        s.humidity = humidity;
        s.advance = advance;
        return s;
    };
    if (model == SimModel::Toka2700) {
        return {step(1, 10, 55, 0, 30, 0), step(2, 15, 65, 0, 40, 0), step(5, 0, 78, 68, 90, 0x01),
                step(3, 5, 20, 0, 0, 0)};
    }
    if (model == SimModel::Toka4700Klima) {
        return {step(1, 20, 18, 0, 75, 0), step(2, 30, 22, 0, 65, 0), step(3, 15, 12, 0, 85, 0)};
    }
    return {step(1, 10, 55, 0, 30, 0), step(2, 15, 65, 0, 0, 0), step(4, 20, 70, 0, 0, 0),
            step(5, 0, 78, 68, 95, 0x01), step(8, 5, 20, 0, 0, 0)};
}

void InitialiseProgramMemory(SimMemory& memory, SimModel model) {
    if (model == SimModel::Toka2700) {
        memory.headers2700.fill(0);
        memory.steps2700.fill(0);
        return;
    }
    // Program p uses order entry p and slot p. The slot's check bytes are left at 0, so slot 5,
    // whose sum is 5, fails the check; slot 0 passes it but has no time and is dropped. A fresh
    // program therefore reads as having no steps.
    for (int p = 0; p < kSimPrograms; ++p) {
        std::uint8_t* h = memory.headers4700.data() + 8 * p;
        PutU16(h, 1);
        PutU16(h + 2, static_cast<std::uint16_t>(p));
        PutU16(h + 4, 0);
        PutU16(h + 6, 0);
    }
    for (int k = 0; k < kSimOrderEntries; ++k) {
        PutU16(memory.order4700.data() + 2 * k,
               k < kSimPrograms ? static_cast<std::uint16_t>(k) : kSimOrderUnused);
        std::uint8_t* slot = memory.slots4700.data() + kSimSlotSize * k;
        std::memset(slot, 0, kSimSlotSize);
        slot[0] = k < kSimPrograms ? static_cast<std::uint8_t>(k) : kSimFreeSlot;
    }
    for (int p = 0; p < kSimPrograms; ++p) {
        std::uint8_t* name = memory.names4700.data() + 25 * p;
        std::memset(name, ' ', 25);
        std::memcpy(name, "***", 3);
    }
}

}  // namespace kalvent
