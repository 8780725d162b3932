/*
 * Holds the small-layout programs in memory and moves them between the step buffer, program files
 * and the installation's record. Editing runs through currentProgram and currentStep: LoadStep
 * copies a step out, StoreStep writes it back and renews the program's sums. Files use one shared
 * walk for both directions, while export and import copy bytes under the context's block lock.
 */
#include "programs/Toka2700Image.h"

#include <algorithm>
#include <mutex>

#include "plant/Context.h"
#include "programs/ProgramFileWalk.h"

namespace kalvent {

namespace {

struct DefaultStep {
    std::uint8_t function, minutes, chamberTemp;
};
// Program 99 preset: rows for set 1 and for every other set (installation type & 7).
constexpr DefaultStep kDefaultsSet1[4] = {{3, 20, 50}, {9, 5, 0}, {3, 15, 50}, {1, 20, 80}};
constexpr DefaultStep kDefaultsOther[4] = {{5, 20, 50}, {9, 5, 0}, {5, 15, 50}, {1, 20, 80}};

// The small layout front to back: the program headers, the steps, then after the filler (what
// the walk leaves out) the names.
template <typename Image, typename File>
void WalkSmallLayout(Image& image, File& file) {
    // These calls fix the order in the file; writer and reader share them, so a change here alters
    // both directions together.
    for (auto& h : image.headers)
        file.Record(h);
    for (auto& program : image.steps) {
        for (auto& s : program)
            file.Record(s);
    }
    file.Names(image.names);
}

}  // namespace

// ClearProgram works on currentProgram, which therefore serves as the loop variable and is set to
// 1 afterwards. Clearing also makes each header's sums match its empty steps.
Toka2700Image::Toka2700Image(Context& ctx) : ProgramFileImage(ctx) {
    for (int p = 0; p < kPrograms; ++p) {
        currentProgram = static_cast<std::uint8_t>(p);
        ClearProgram();
    }
    currentProgram = 1;
}

int Toka2700Image::ShownSteps(int program) {
    if (program == 98)
        return 1;
    if (program == 99)
        return 4;
    return kSmallStepsPerProgram;
}

// Programs count from 0 but steps from 1, so step s lives at index s - 1.
bool Toka2700Image::Valid(int p, int s) const {
    return p >= 0 && p < kPrograms && s >= 1 && s <= kSmallStepsPerProgram;
}

// Both sums wrap at 8 bits: step bytes adding up to 300 give sum 44 and negSum 212, which together
// make 256, or 0 in a byte.
void Toka2700Image::UpdateChecks(int p) {
    unsigned sum = 0;
    for (const SmallStep& step : steps[static_cast<std::size_t>(p)]) {
        for (std::uint8_t b : step.Bytes())
            sum += b;
    }
    auto& h = headers[static_cast<std::size_t>(p)];
    h.sum = static_cast<std::uint8_t>(sum);
    h.negSum = static_cast<std::uint8_t>(0u - h.sum);
}

void Toka2700Image::LoadStep() {
    if (!Valid(currentProgram, currentStep)) {
        // An invalid position yields an empty step instead of leaving the previous one in the
        // buffer.
        stepBuffer = SmallStep{};
        return;
    }
    stepBuffer = steps[currentProgram][static_cast<std::size_t>(currentStep - 1)];
}

void Toka2700Image::StoreStep() {
    // Bits 4 and 5 set together are not kept: 0xB5 becomes 0x85. The buffer is corrected even when
    // the position is invalid and nothing gets stored.
    if ((stepBuffer.modeFlags & 0x30) == 0x30)
        stepBuffer.modeFlags &= 0xCF;
    if (!Valid(currentProgram, currentStep))
        return;
    steps[currentProgram][static_cast<std::size_t>(currentStep - 1)] = stepBuffer;
    UpdateChecks(currentProgram);
}

void Toka2700Image::ClearStep() {
    stepBuffer = SmallStep{};
    StoreStep();
}

void Toka2700Image::ClearProgram() {
    if (currentProgram >= kPrograms)
        return;
    steps[currentProgram].fill(SmallStep{});
    headers[currentProgram] = SmallProgramHeader{};
    UpdateChecks(currentProgram);
}

void Toka2700Image::InitialiseWithDefaults(int installationType) {
    names.Reset();
    for (int p = 0; p < kPrograms; ++p) {
        currentProgram = static_cast<std::uint8_t>(p);
        ClearProgram();
    }
    // The mask drops the model's offset: types 1 and 17 both give 1 and take the first table.
    const DefaultStep* rows = (installationType & 7) == 1 ? kDefaultsSet1 : kDefaultsOther;
    for (std::size_t k = 0; k < 4; ++k) {
        SmallStep& s = steps[99][k];
        s = SmallStep{};
        s.functionAndHumidity = rows[k].function;
        s.minutes = rows[k].minutes;
        s.chamberTemp = rows[k].chamberTemp;
        s.modeFlags = 0x80;
    }
    // The rows went straight into steps, past StoreStep, so the sums have to be renewed here.
    UpdateChecks(99);
    currentProgram = 1;
    currentStep = 1;
}

void Toka2700Image::Walk(ProgramFileWriter& file) const {
    WalkSmallLayout(*this, file);
}

void Toka2700Image::Walk(ProgramFileReader& file) {
    WalkSmallLayout(*this, file);
}

void Toka2700Image::ExportToInstallation(int installation) {
    ProgramImage2700& area = ctx_.Record(installation).program2700;
    // Held until the method returns, so other holders of blockLock do not meet a half-written
    // image.
    std::lock_guard lock(ctx_.blockLock);
    for (std::size_t p = 0; p < headers.size(); ++p) {
        const auto& h = headers[p];
        // Header p sits at offset 4 * p, so program 99 takes bytes 396..399.
        std::uint8_t* a = area.programHeaders.data() + 4 * p;
        a[0] = h.reserved0;
        a[1] = h.reserved1;
        a[2] = h.sum;
        a[3] = h.negSum;
    }
    std::uint8_t* out = area.steps.data();
    for (const auto& program : steps) {
        for (const SmallStep& s : program) {
            auto b = s.Bytes();
            out = std::copy(b.begin(), b.end(), out);
        }
    }
}

void Toka2700Image::ImportFromInstallation(int installation) {
    const ProgramImage2700& area = ctx_.Record(installation).program2700;
    std::lock_guard lock(ctx_.blockLock);
    for (std::size_t p = 0; p < headers.size(); ++p) {
        const std::uint8_t* a = area.programHeaders.data() + 4 * p;
        // The sums are taken over as received, not recomputed from the steps.
        headers[p] = {a[0], a[1], a[2], a[3]};
    }
    const std::uint8_t* in = area.steps.data();
    for (auto& program : steps) {
        for (SmallStep& s : program) {
            s = SmallStep::FromBytes(in);
            in += SmallStep::kSize;
        }
    }
}

bool Toka2700Image::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit,
                             int installationType) {
    // Parsing goes into stepBuffer before the step number is checked; a refused number leaves
    // currentStep and the stored steps unchanged.
    int step = ParseRow2700(row, texts, unit, installationType, stepBuffer);
    if (!Valid(currentProgram, step))
        return false;
    currentStep = static_cast<std::uint8_t>(step);
    StoreStep();
    return true;
}

}  // namespace kalvent
