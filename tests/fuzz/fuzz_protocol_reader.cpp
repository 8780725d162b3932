// Protocol files are read as they are found on disk: damaged, cut short or not protocols at all.
// The first byte picks the grid and the unit; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocols/ProtocolLine.h"
#include "protocols/ProtocolReader.h"
#include "protocols/ProtocolView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    kalvent::ProtocolViewOptions options;
    options.grid = 1 + data[0] % 20;
    options.fahrenheit = (data[0] & 0x80) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const kalvent::ProtocolFileLines file = kalvent::SplitProtocolLines(bytes);
    const auto list = kalvent::ListDisplayLines(file, options);
    const auto print = kalvent::PrintProtocolLines(file, options);
    // The head is always shown, and nothing is invented beyond what the file holds.
    if (list.size() > file.lines.size() || print.body.size() + print.head.size() > file.lines.size())
        __builtin_trap();
    for (const auto& line : file.lines) {
        if (kalvent::DataLineMinute(line, kalvent::kPrintLineLimit)) {
            if (kalvent::CountTabs(kalvent::FahrenheitLine(line)) != kalvent::CountTabs(line))
                __builtin_trap();
        }
    }
    return 0;
}
