#pragma once

#include "programs/LargeProgramImage.h"
#include "programs/StepRows.h"

namespace kalvent {

// The Toka 4700 Klima program image: the large layout without delta mode, D-Temp and shower.
class Toka4700KlimaImage final : public LargeProgramImage {
  public:
    using LargeProgramImage::LargeProgramImage;

    // As Toka4700Image::ParseRow; D-Temp, delta mode and the shower flag are always stored as 0.
    bool ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit);
};

}  // namespace kalvent
