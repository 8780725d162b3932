#pragma once

#include <array>
#include <cstdint>

#include "programs/ProgramFileFormat.h"
#include "programs/ProgramFileImage.h"
#include "programs/ProgramNames.h"
#include "programs/SmallStep.h"
#include "programs/StepRows.h"

namespace kalvent {

class Context;

struct SmallProgramHeader {
    static constexpr int kSize = 4;

    std::uint8_t reserved0 = 0;  // the controller's; cleared with the program, otherwise carried
    std::uint8_t reserved1 = 0;
    std::uint8_t sum = 0;  // 8-bit sum of the program's 72 step bytes
    std::uint8_t negSum = 0;

    std::array<std::uint8_t, kSize> Bytes() const { return {reserved0, reserved1, sum, negSum}; }
    static SmallProgramHeader FromBytes(const std::uint8_t* b) { return {b[0], b[1], b[2], b[3]}; }
    bool operator==(const SmallProgramHeader&) const = default;
};

// The Toka 2700 program image (small layout): 100 programs of exactly 9 steps. Ownership and
// locking as for the large layout. Names are kept in files but never travel to the controller.
class Toka2700Image : public ProgramFileImage {
  public:
    explicit Toka2700Image(Context& ctx);

    std::array<SmallProgramHeader, kPrograms> headers{};
    std::array<std::array<SmallStep, kSmallStepsPerProgram>, kPrograms> steps{};
    std::uint8_t currentProgram = 1;
    std::uint8_t currentStep = 1;  // 1..9
    SmallStep stepBuffer;
    ProgramNames names;

    // Steps the editor shows: 9, but 1 for program 98 and 4 for program 99.
    static int ShownSteps(int program);

    void LoadStep();
    void StoreStep();
    void ClearStep();
    void ClearProgram();
    // Every program cleared, every name "***", program 99 preset for the installation type.
    void InitialiseWithDefaults(int installationType);

    void ExportToInstallation(int installation);
    void ImportFromInstallation(int installation);

    // Parses the row into stepBuffer as it stands and stores it as its step number (1..9); a
    // step number outside 1..9 stores nothing (false).
    bool ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, int installationType);

  private:
    void UpdateChecks(int program);
    bool Valid(int program, int step) const;
    void Walk(ProgramFileWriter& file) const override;
    void Walk(ProgramFileReader& file) override;
};

}  // namespace kalvent
