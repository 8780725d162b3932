/*
 * Keeps the step programs of a controller in memory and edits them one step at a time. A directory
 * entry gives a program's step count and its start in the order table, and the order table gives
 * the slot that holds each step. Steps pass through stepBuffer: LoadStep fills it, StoreStep
 * normalises it and writes it back. Inserting and deleting shift the order table and move the
 * start of all later programs, so that the programs stay packed one after another. The whole image
 * also goes to and from files and installation records.
 */
#include "programs/LargeProgramImage.h"

#include <algorithm>
#include <mutex>

#include "plant/Context.h"
#include "programs/ProgramFileWalk.h"

namespace kalvent {

namespace {
// The last order entry doubles as the mark for a full memory: MemoryFull looks only at this one.
constexpr std::size_t kLast = kLargeSlots - 1;

void PutWordLe(std::uint8_t* out, std::uint16_t v) {
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t WordLe(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

// The large layout front to back: the directory, the order table, the step slots, the names.
template <typename Image, typename File>
void WalkLargeLayout(Image& image, File& file) {
    // Reading and writing share this template, so both follow the same field order. That order is
    // the file layout; changing it makes existing files unreadable.
    for (auto& d : image.directory) {
        file.Word(d.stepCount);
        file.Word(d.firstOrderIndex);
        file.Word(d.reserved1);
        file.Word(d.reserved2);
    }
    for (auto& w : image.orderTable)
        file.Word(w);
    for (auto& slot : image.stepSlots)
        file.Record(slot);
    file.Names(image.names);
}
}  // namespace

LargeProgramImage::LargeProgramImage(Context& ctx) : ProgramFileImage(ctx) {
    Initialise();
}

// A program starting at index 5 has its step 3 at 5 + 3 - 1 = 7. The step count is not checked
// here, so callers that need that limit test it themselves.
int LargeProgramImage::OrderIndex(int p, int s) const {
    if (p < 0 || p >= kPrograms || s < 1)
        return -1;
    long e = static_cast<long>(directory[static_cast<std::size_t>(p)].firstOrderIndex) + s - 1;
    return e < kLargeSlots ? static_cast<int>(e) : -1;
}

int LargeProgramImage::SlotNumber(int p, int s) const {
    int e = OrderIndex(p, s);
    if (e < 0)
        return -1;
    // An unused entry, 0x55AA or 21930, lies beyond the slots and so also comes out as -1.
    int slot = orderTable[static_cast<std::size_t>(e)];
    return slot < kLargeSlots ? slot : -1;
}

bool LargeProgramImage::StepInProgram() const {
    return currentProgram < kPrograms && currentStep >= 1 && currentStep <= StepCount(currentProgram);
}

bool LargeProgramImage::LoadStep() {
    int slot = StepInProgram() ? SlotNumber(currentProgram, currentStep) : -1;
    if (slot >= 0) {
        stepBuffer = stepSlots[static_cast<std::size_t>(slot)];
        if (stepBuffer.ChecksOk())
            return false;
    }
    // Reached for a step outside the program as well as for wrong check bytes. Only the buffer is
    // replaced; the slot keeps its contents until StoreStep is called.
    stepBuffer = StepSlot{};
    stepBuffer.owner = currentProgram;
    return true;
}

void LargeProgramImage::StoreStep() {
    StepSlot& b = stepBuffer;
    if (b.function > 15)
        b.function = 0;
    // Two bits set together in one of these pairs contradict each other, and both are cleared. Of
    // the low three bits at most one may be set, so 3, 5, 6 and 7 become 0. A value of 0xF3 goes
    // to 0x33, then 0x03, then 0.
    if ((b.modeFlags & 0xC0) == 0xC0)
        b.modeFlags &= 0x3F;
    if ((b.modeFlags & 0x30) == 0x30)
        b.modeFlags &= 0xCF;
    switch (b.modeFlags & 0x07) {
        case 3:
        case 5:
        case 6:
        case 7:
            b.modeFlags &= 0xF8;
            break;
        default:
            break;
    }
    b.owner = currentProgram;
    // The check bytes are made last, from the final contents.
    b.SetChecks();
    // A step number beyond the program would write into another program's slot.
    int slot = StepInProgram() ? SlotNumber(currentProgram, currentStep) : -1;
    if (slot >= 0)
        stepSlots[static_cast<std::size_t>(slot)] = b;
}

bool LargeProgramImage::InsertStep() {
    int p = currentProgram;
    if (p < 0 || p >= kPrograms)
        return true;
    ProgramDirectoryEntry& dir = directory[static_cast<std::size_t>(p)];
    if (dir.stepCount >= kMaxStepsPerProgram || MemoryFull())
        return true;
    int e = OrderIndex(p, currentStep);
    // The new step goes to e + 1, so e must lie before the last entry. A current step of 0 gives
    // -1 and is refused too.
    if (e < 0 || e >= static_cast<int>(kLast) || currentStep > dir.stepCount)
        return true;
    auto freeSlot = std::find_if(stepSlots.begin(), stepSlots.end(),
                                 [](const StepSlot& s) { return s.owner == StepSlot::kFree; });
    if (freeSlot == stepSlots.end())
        return true;  // only in an image that breaks the invariants

    // Moves everything from e on up by one, back to front because the ranges overlap. Entries 7,
    // 8, 9 become 7, 7, 8, 9, and the second 7 is then overwritten with the new slot. Nothing is
    // lost, since MemoryFull has shown the last entry to be unused.
    std::copy_backward(orderTable.begin() + e, orderTable.begin() + kLast, orderTable.end());
    for (int q = p + 1; q < kPrograms; ++q)
        ++directory[static_cast<std::size_t>(q)].firstOrderIndex;
    ++dir.stepCount;
    ++currentStep;
    freeSlot->owner = static_cast<std::uint8_t>(p);
    orderTable[static_cast<std::size_t>(e + 1)] = static_cast<std::uint16_t>(freeSlot - stepSlots.begin());
    // StoreStep finds its slot through the count, the current step and the order table, so all
    // three must be updated before this call.
    StoreStep();
    return false;
}

void LargeProgramImage::DeleteStep() {
    int p = currentProgram;
    if (p < 0 || p >= kPrograms)
        return;
    ProgramDirectoryEntry& dir = directory[static_cast<std::size_t>(p)];
    if (dir.stepCount <= 1 || currentStep < 1 || currentStep > dir.stepCount)
        return;
    if (currentStep == 1) {
        // The first slot of a program is never freed: step 2 moves into it and its slot goes.
        currentStep = 2;
        // Goes through stepBuffer and overwrites what it held. If step 2 has wrong check bytes, an
        // empty step becomes step 1.
        LoadStep();
        currentStep = 1;
        StoreStep();
        currentStep = 2;
    }
    int e = OrderIndex(p, currentStep);
    if (e < 0)
        return;
    --dir.stepCount;
    // The slot must be looked up before the order table is shifted below. Marking it free is what
    // lets InsertStep find it again.
    int slot = SlotNumber(p, currentStep);
    if (slot >= 0) {
        stepSlots[static_cast<std::size_t>(slot)] = StepSlot{};
        stepSlots[static_cast<std::size_t>(slot)].owner = StepSlot::kFree;
    }
    --currentStep;
    for (int q = p + 1; q < kPrograms; ++q)
        --directory[static_cast<std::size_t>(q)].firstOrderIndex;
    // Closes the hole front to back; the freed last entry is marked unused, so the memory no
    // longer counts as full.
    std::copy(orderTable.begin() + e + 1, orderTable.end(), orderTable.begin() + e);
    orderTable[kLast] = kUnusedOrder;
}

void LargeProgramImage::ClearProgram() {
    int p = currentProgram;
    if (p < 0 || p >= kPrograms)
        return;
    ProgramDirectoryEntry& dir = directory[static_cast<std::size_t>(p)];
    while (dir.stepCount > 1) {
        std::uint16_t before = dir.stepCount;
        // Works from the last step down, which avoids the special case of step 1. The current step
        // has only 8 bits, so in a damaged image with 300 steps number 255 is deleted until the
        // count falls below that.
        currentStep = static_cast<std::uint8_t>(std::min<int>(dir.stepCount, 255));
        DeleteStep();
        if (dir.stepCount == before)
            break;  // a step beyond the order table cannot be removed
    }
    currentStep = 1;
}

void LargeProgramImage::Initialise() {
    names.Reset();
    for (int p = 0; p < kPrograms; ++p)
        directory[static_cast<std::size_t>(p)] = {1, static_cast<std::uint16_t>(p), 0, 0};
    // Entry k and slot k belong to program k for the first 100; the rest are unused and free. One
    // loop serves both arrays, as they have the same length.
    for (std::size_t k = 0; k < orderTable.size(); ++k) {
        orderTable[k] = k < kPrograms ? static_cast<std::uint16_t>(k) : kUnusedOrder;
        stepSlots[k] = StepSlot{};
        stepSlots[k].owner = k < kPrograms ? static_cast<std::uint8_t>(k) : StepSlot::kFree;
    }
}

void LargeProgramImage::Walk(ProgramFileWriter& file) const {
    WalkLargeLayout(*this, file);
}

void LargeProgramImage::Walk(ProgramFileReader& file) {
    WalkLargeLayout(*this, file);
}

bool LargeProgramImage::StoreAsStep(int step) {
    if (step < 1 || currentProgram >= kPrograms || step > StepCount(currentProgram))
        return false;
    currentStep = static_cast<std::uint8_t>(step);
    StoreStep();
    return true;
}

void LargeProgramImage::ExportToInstallation(int installation) {
    ProgramImage4700& area = ctx_.Record(installation).program4700;
    // One lock spans all four areas, so the directory, order table, slots and names in the record
    // come from the same image.
    std::lock_guard lock(ctx_.blockLock);
    std::uint8_t* a = area.programHeaders.data();
    for (const auto& d : directory) {
        for (std::uint16_t w : {d.stepCount, d.firstOrderIndex, d.reserved1, d.reserved2}) {
            PutWordLe(a, w);
            a += 2;
        }
    }
    for (std::size_t k = 0; k < orderTable.size(); ++k)
        PutWordLe(area.stepOrder.data() + 2 * k, orderTable[k]);
    for (std::size_t k = 0; k < stepSlots.size(); ++k) {
        auto b = stepSlots[k].Bytes();
        std::copy(b.begin(), b.end(), area.stepSlots.begin() + static_cast<long>(StepSlot::kSize * k));
    }
    for (int p = 0; p < kPrograms; ++p) {
        // Names stand at a fixed stride of kNameChars + 1 bytes, the last being a closing zero.
        std::uint8_t* n = area.programNames.data() + (kNameChars + 1) * static_cast<std::size_t>(p);
        names.ToBytes(p, n);
        n[kNameChars] = 0;
    }
}

// Values are taken over unchecked; OrderIndex and SlotNumber catch bad ones on access. The current
// program, current step and stepBuffer stay as they were, so LoadStep is needed to see the
// imported step.
void LargeProgramImage::ImportFromInstallation(int installation) {
    const ProgramImage4700& area = ctx_.Record(installation).program4700;
    std::lock_guard lock(ctx_.blockLock);
    const std::uint8_t* a = area.programHeaders.data();
    for (auto& d : directory) {
        // Each entry takes 8 bytes, low byte first, in the order the export writes them; program 3
        // starts at byte 24.
        d = {WordLe(a), WordLe(a + 2), WordLe(a + 4), WordLe(a + 6)};
        a += 8;
    }
    for (std::size_t k = 0; k < orderTable.size(); ++k)
        orderTable[k] = WordLe(area.stepOrder.data() + 2 * k);
    for (std::size_t k = 0; k < stepSlots.size(); ++k)
        stepSlots[k] = StepSlot::FromBytes(area.stepSlots.data() + StepSlot::kSize * k);
    for (int p = 0; p < kPrograms; ++p)
        names.FromBytes(p, area.programNames.data() + (kNameChars + 1) * static_cast<std::size_t>(p));
}

}  // namespace kalvent
