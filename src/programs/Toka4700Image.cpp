/*
 * Parses a row into the step buffer, then StoreAsStep stores it under the parsed number.
 */
#include "programs/Toka4700Image.h"

namespace kalvent {

bool Toka4700Image::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit) {
    return StoreAsStep(ParseRow4700(row, texts, unit, stepBuffer));
}

}  // namespace kalvent
