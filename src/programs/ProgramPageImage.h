#pragma once

#include <filesystem>

#include "core/ModelFamily.h"
#include "programs/ProgramFileCodec.h"
#include "programs/ProgramImages.h"
#include "programs/StepRows.h"

namespace kalvent {

// The image of one model as the editor page uses it: one set of operations over the large
// layout (Toka 4700, Klima) and the small one (Toka 2700), so the page logic is written once.
class ProgramPageImage {
  public:
    ProgramPageImage(ProgramImages& images, ModelFamily family);

    void SetProgram(int program);
    int Program() const;
    // Rows the editor shows for the current program.
    int ShownSteps() const;
    // Row of step n (1-based) of the current program; group and unit as the page shows them.
    StepRow Row(int n, const StepTexts& texts, int group, TemperatureUnit unit);
    // Stores the row as the step its first cell names.
    bool ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, int installationType);

    bool MemoryFull() const;
    // New step after step n, made current; true when refused.
    bool InsertAfter(int n);
    // Large layout: the step is removed. Small layout: the step is cleared.
    void RemoveStep(int n);
    void ClearProgram();
    void Initialise(int installationType);

    ProgramNames& Names();
    bool Read(const std::filesystem::path& path);
    bool Write(const std::filesystem::path& path);

  private:
    LargeProgramImage* large_ = nullptr;
    Toka4700Image* toka4700_ = nullptr;
    Toka4700KlimaImage* toka4700Klima_ = nullptr;
    Toka2700Image& toka2700_;
};

}  // namespace kalvent
