/*
 * Copies one parameter set out of a simulated controller's memory into a plain byte vector,
 * picking the set's image by the controller's model.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "link/LinkEvents.h"
#include "sim/SimPlant.h"

namespace kalvent::test {

// A simulated controller's copy of one parameter set, as the wire carries it.
inline std::vector<std::uint8_t> SimSetImage(SimPlant& plant, int installation, ParameterSet set) {
    // Stays empty if set is none of the three cases below.
    std::vector<std::uint8_t> out;
    plant.WithController(installation, [&](SimController& c) {
        const SimMemory& m = c.Memory();
        const bool small = c.Def().Toka2700();
        // The lambda is generic because the two images of a set need not share a type or length.
        // "little" is the Toka 2700's image, not a byte order.
        auto copy = [&](const auto& big, const auto& little) {
            out = small ? std::vector<std::uint8_t>(little.begin(), little.end())
                        : std::vector<std::uint8_t>(big.begin(), big.end());
        };
        switch (set) {
            case ParameterSet::Installation:
                copy(m.installation4700, m.installation2700);
                break;
            case ParameterSet::Calibration:
                copy(m.calibration4700, m.calibration2700);
                break;
            case ParameterSet::Relay:
                copy(m.relay4700, m.relay2700);
                break;
        }
    });
    return out;
}

}  // namespace kalvent::test
