#include "programs/ProgramPageImage.h"

namespace kalvent {

ProgramPageImage::ProgramPageImage(ProgramImages& images, ModelFamily family) : cmod3_(images.cmod3) {
    if (family == ModelFamily::Toka4700) {
        cmod1_ = &images.cmod1;
        large_ = cmod1_;
    } else if (family == ModelFamily::Toka4700Klima) {
        cmod2_ = &images.cmod2;
        large_ = cmod2_;
    }
}

void ProgramPageImage::SetProgram(int program) {
    if (large_)
        large_->currentProgram = static_cast<std::uint8_t>(program);
    else
        cmod3_.currentProgram = static_cast<std::uint8_t>(program);
}

int ProgramPageImage::Program() const {
    return large_ ? large_->currentProgram : cmod3_.currentProgram;
}

int ProgramPageImage::ShownSteps() const {
    if (!large_)
        return Toka2700Image::ShownSteps(cmod3_.currentProgram);
    if (large_->currentProgram >= kPrograms)
        return 0;
    return large_->StepCount(large_->currentProgram);
}

StepRow ProgramPageImage::Row(int n, const StepTexts& texts, int group, TemperatureUnit unit) {
    if (!large_) {
        cmod3_.currentStep = static_cast<std::uint8_t>(n);
        cmod3_.LoadStep();
        return FormatRow2700(cmod3_.stepBuffer, n, texts, group, unit);
    }
    large_->currentStep = static_cast<std::uint8_t>(n);
    large_->LoadStep();
    return cmod2_ ? FormatRowKlima(large_->stepBuffer, n, texts, unit)
                  : FormatRow4700(large_->stepBuffer, n, texts, unit);
}

bool ProgramPageImage::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit,
                                int installationType) {
    if (cmod1_)
        return cmod1_->ParseRow(row, texts, unit);
    if (cmod2_)
        return cmod2_->ParseRow(row, texts, unit);
    return cmod3_.ParseRow(row, texts, unit, installationType);
}

bool ProgramPageImage::MemoryFull() const {
    return large_ && large_->MemoryFull();
}

bool ProgramPageImage::InsertAfter(int n) {
    if (!large_)
        return true;
    large_->currentStep = static_cast<std::uint8_t>(n);
    return large_->InsertStep();
}

void ProgramPageImage::RemoveStep(int n) {
    if (large_) {
        large_->currentStep = static_cast<std::uint8_t>(n);
        large_->DeleteStep();
    } else {
        cmod3_.currentStep = static_cast<std::uint8_t>(n);
        cmod3_.ClearStep();
    }
}

void ProgramPageImage::ClearProgram() {
    if (large_)
        large_->ClearProgram();
    else
        cmod3_.ClearProgram();
}

void ProgramPageImage::Initialise(int installationType) {
    if (large_)
        large_->Initialise();
    else
        cmod3_.InitialiseWithDefaults(installationType);
}

ProgramNames& ProgramPageImage::Names() {
    return large_ ? large_->names : cmod3_.names;
}

bool ProgramPageImage::Read(const std::filesystem::path& path) {
    return large_ ? large_->ReadProgramFile(path) : cmod3_.ReadProgramFile(path);
}

bool ProgramPageImage::Write(const std::filesystem::path& path) {
    return large_ ? large_->WriteProgramFile(path) : cmod3_.WriteProgramFile(path);
}

}  // namespace kalvent
