#include "programs/Toka4700KlimaImage.h"

namespace kalvent {

bool Toka4700KlimaImage::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit) {
    int step = ParseRowKlima(row, texts, unit, stepBuffer);
    if (step < 1 || currentProgram >= kPrograms || step > StepCount(currentProgram))
        return false;
    currentStep = static_cast<std::uint8_t>(step);
    StoreStep();
    return true;
}

}  // namespace kalvent
