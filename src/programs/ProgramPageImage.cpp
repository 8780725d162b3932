/*
 * Routes each operation of the editor page to the image of the page's model. The constructor picks
 * the image once, and afterwards a null large_ means the small layout. The images work on a
 * current program and a current step, so the page calls SetProgram first, and the step operations
 * here set the step number before they call the image.
 */
#include "programs/ProgramPageImage.h"

namespace kalvent {

// The Toka 2700 reference is bound for every family, but it is used only while large_ is null. For
// the large models the common pointer and one model pointer refer to the same image.
ProgramPageImage::ProgramPageImage(ProgramImages& images, ModelFamily family) : toka2700_(images.toka2700) {
    if (family == ModelFamily::Toka4700) {
        toka4700_ = &images.toka4700;
        large_ = toka4700_;
    } else if (family == ModelFamily::Toka4700Klima) {
        toka4700Klima_ = &images.toka4700Klima;
        large_ = toka4700Klima_;
    }
}

void ProgramPageImage::SetProgram(int program) {
    if (large_)
        large_->currentProgram = static_cast<std::uint8_t>(program);
    else
        toka2700_.currentProgram = static_cast<std::uint8_t>(program);
}

int ProgramPageImage::Program() const {
    return large_ ? large_->currentProgram : toka2700_.currentProgram;
}

int ProgramPageImage::ShownSteps() const {
    if (!large_)
        return Toka2700Image::ShownSteps(toka2700_.currentProgram);
    // The current program is a byte and can hold up to 255, so numbers from 100 on are stopped
    // before they reach StepCount.
    if (large_->currentProgram >= kPrograms)
        return 0;
    return large_->StepCount(large_->currentProgram);
}

StepRow ProgramPageImage::Row(int n, const StepTexts& texts, int group, TemperatureUnit unit) {
    if (!large_) {
        // Formatting a row is not a pure read: it makes step n current and loads it into the step
        // buffer, replacing what was there. After a full listing the last row shown is the current
        // step.
        toka2700_.currentStep = static_cast<std::uint8_t>(n);
        toka2700_.LoadStep();
        return FormatRow2700(toka2700_.stepBuffer, n, texts, group, unit);
    }
    large_->currentStep = static_cast<std::uint8_t>(n);
    large_->LoadStep();
    return toka4700Klima_ ? FormatRowKlima(large_->stepBuffer, n, texts, unit)
                          : FormatRow4700(large_->stepBuffer, n, texts, unit);
}

bool ProgramPageImage::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit,
                                int installationType) {
    // Parsing differs between the two large models, so the model pointers are tested here and not
    // large_. Only the small layout needs the installation type.
    if (toka4700_)
        return toka4700_->ParseRow(row, texts, unit);
    if (toka4700Klima_)
        return toka4700Klima_->ParseRow(row, texts, unit);
    return toka2700_.ParseRow(row, texts, unit, installationType);
}

bool ProgramPageImage::MemoryFull() const {
    return large_ && large_->MemoryFull();
}

bool ProgramPageImage::InsertAfter(int n) {
    // The small layout has no insertion, which counts as refused, and the image is left alone.
    if (!large_)
        return true;
    large_->currentStep = static_cast<std::uint8_t>(n);
    return large_->InsertStep();
}

void ProgramPageImage::RemoveStep(int n) {
    if (large_) {
        // Both layouts delete or clear their current step, so the number must be set first.
        large_->currentStep = static_cast<std::uint8_t>(n);
        large_->DeleteStep();
    } else {
        toka2700_.currentStep = static_cast<std::uint8_t>(n);
        toka2700_.ClearStep();
    }
}

void ProgramPageImage::ClearProgram() {
    if (large_)
        large_->ClearProgram();
    else
        toka2700_.ClearProgram();
}

void ProgramPageImage::Initialise(int installationType) {
    // Only the small layout fills in defaults, and these depend on the installation type.
    if (large_)
        large_->Initialise();
    else
        toka2700_.InitialiseWithDefaults(installationType);
}

ProgramNames& ProgramPageImage::Names() {
    return large_ ? large_->names : toka2700_.names;
}

bool ProgramPageImage::Read(const std::filesystem::path& path) {
    return large_ ? large_->ReadProgramFile(path) : toka2700_.ReadProgramFile(path);
}

bool ProgramPageImage::Write(const std::filesystem::path& path) {
    return large_ ? large_->WriteProgramFile(path) : toka2700_.WriteProgramFile(path);
}

}  // namespace kalvent
