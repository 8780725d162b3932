#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "core/Operator.h"
#include "platform/DataPaths.h"
#include "programs/ShownProgram.h"
#include "protocols/ProtocolView.h"
#include "texts/TextStore.h"

class QPagedPaintDevice;

namespace kalvent {

// What printing needs of the plant: the texts, the operator for its messages, the folders (for
// the remembered margins) and the header text that heads every page.
struct PrintEnvironment {
    const TextStore& texts;
    Operator& op;
    DataPaths paths;
    std::u16string header;
};

// Hands out the device to print on once it is known that there is something to print (a print
// dialog may be shown there); nullptr when the operator cancelled.
using DeviceSource = std::function<QPagedPaintDevice*()>;

enum class PrintResult { Printed, NoDataLines, Unreadable, TooLarge, Cancelled, DeviceFailed };

// Prints the protocol file with the grid and unit of the options. An unreadable or oversized
// protocol is told with "Kann Protokoll-Datei nicht öffnen !" before any device is asked for; a
// protocol without data lines asks for none and prints nothing. The margins come from
// LASTPAGESETUP, which is written with 1 mm margins when missing.
PrintResult PrintProtocol(const std::filesystem::path& path, const ProtocolViewOptions& options,
                          const PrintEnvironment& env, const DeviceSource& device);

// Prints the program as its page shows it, with the remembered margins.
PrintResult PrintProgram(const ShownProgram& program, const LocalTime& today, const PrintEnvironment& env,
                         const DeviceSource& device);

}  // namespace kalvent
