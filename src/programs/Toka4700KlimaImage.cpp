/*
 * Parses a row by the Klima rules, then StoreAsStep stores it under the parsed number.
 */
#include "programs/Toka4700KlimaImage.h"

namespace kalvent {

bool Toka4700KlimaImage::ParseRow(const StepRow& row, const StepTexts& texts, TemperatureUnit unit) {
    return StoreAsStep(ParseRowKlima(row, texts, unit, stepBuffer));
}

}  // namespace kalvent
