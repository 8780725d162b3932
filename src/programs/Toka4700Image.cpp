#include "programs/Toka4700Image.h"

namespace kalvent {

bool Toka4700Image::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit) {
    int step = ParseRow4700(row, texts, unit, stepBuffer);
    if (step < 1 || currentProgram >= kPrograms || step > StepCount(currentProgram))
        return false;
    currentStep = static_cast<std::uint8_t>(step);
    StoreStep();
    return true;
}

}  // namespace kalvent
