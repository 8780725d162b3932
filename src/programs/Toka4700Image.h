#pragma once

#include "programs/LargeProgramImage.h"
#include "programs/StepRows.h"

namespace kalvent {

// The Toka 4700 program image (large layout).
class Toka4700Image final : public LargeProgramImage {
  public:
    using LargeProgramImage::LargeProgramImage;

    // Parses the row into stepBuffer, makes its step number current and stores the step. A step
    // number outside the current program stores nothing (false).
    bool ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit);
};

}  // namespace kalvent
