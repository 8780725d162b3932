// Arbitrary datagrams into a simulated controller and arbitrary text into the plant description
// parser: no crash, no read or write outside the controller's memory, every answer well formed.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "link/Frame.h"
#include "sim/PlantDescription.h"
#include "sim/SimController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kalvent;
    if (size == 0)
        return 0;
    std::vector<ControllerDef> plant;
    std::string error;
    ParsePlantDescription(std::string_view(reinterpret_cast<const char*>(data), size), plant, error);

    ControllerDef def;
    def.installation = 1 + data[0] % 24;
    def.model = static_cast<SimModel>(data[0] % 3);
    def.reach = (data[0] & 0x80) ? SimReach::Gateway : SimReach::Direct;
    def.variant = DefaultVariant(def.model);
    SimController controller(def);
    std::vector<std::uint8_t> answer;
    std::span<const std::uint8_t> request(data + 1, size - 1);
    if (controller.Answer(request, answer)) {
        if (answer.size() < static_cast<std::size_t>(frame::kAnswerPayloadOffset) ||
            answer.size() > static_cast<std::size_t>(frame::kAnswerPayloadOffset) + 125 ||
            answer[0] != 0x30 || answer[1] != 0xA5) {
            std::abort();
        }
    }
    // The request may have written a program block: the controller must still run whatever it holds.
    std::string ignored;
    if (controller.StartProgram(data[0] % 100, ignored))
        controller.Advance(1800);
    return 0;
}
