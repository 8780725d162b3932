#pragma once

#include <filesystem>
#include <functional>

#include "platform/AppendFile.h"
#include "protocols/ProtocolLineStore.h"

namespace kalvent {

// Where copies of protocol lines go (the database queue's Push).
using ProtocolLineSink = std::function<void(ProtocolLineCopy)>;

// Opens protocols through open and hands a copy of every whole line that reached the file to
// sink: the installation taken from the file name, the file relative to dataRoot, the line number
// counted on from the lines the file already held. Only appends that succeeded are copied, and
// the bytes written to the protocol are exactly those the recorder gave.
AppendOpener ProtocolCopyOpener(std::filesystem::path dataRoot, ProtocolLineSink sink,
                                AppendOpener open = OpenAppendFile);

}  // namespace kalvent
