#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kalvent {

enum class SimModel : std::uint8_t { Toka4700, Toka4700Klima, Toka2700 };

// How a simulated controller is reached: its own address, or through the 24-channel gateway.
enum class SimReach : std::uint8_t { Direct, Gateway };

// One controller of a simulated plant, as a plant description line or a --controller option
// gives it. Values left out take the controller's defaults.
struct ControllerDef {
    int installation = 0;  // 1..24
    SimModel model = SimModel::Toka4700;
    SimReach reach = SimReach::Direct;
    std::uint8_t variant = 1;  // controllerVariant of the status header
    double chamber = 20.0;     // initial chamber temperature, degrees
    double core = 8.0;         // initial core temperature, degrees
    double humidity = 50.0;    // initial relative humidity, percent
    std::uint8_t operatingMode = 0;
    std::int32_t batch = 0;      // batch number before the first start (0: installation x 1000)
    std::int32_t product = 0;    // product number reported (0: the program number)
    std::optional<int> program;  // program started at once

    int Index() const { return installation - 1; }
    bool Toka2700() const { return model == SimModel::Toka2700; }
};

// Toka 2700 controllers report variant 5; variants 2 and 6 keep program names.
std::uint8_t DefaultVariant(SimModel model);
const char* ModelName(SimModel model);

}  // namespace kalvent
