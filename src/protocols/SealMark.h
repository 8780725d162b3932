#pragma once

#include <filesystem>
#include <string>

#include "journal/ProtocolSeal.h"

namespace kalvent {

// The mark the protocol page shows beside a protocol file: the state of its seal and the words
// for it (a tool tip, and what assistive tools read).
struct SealMark {
    SealState state = SealState::NotSealed;
    std::u16string text;
};

SealMark ProtocolSealMark(const std::filesystem::path& protocol, const std::filesystem::path& keyFile);

}  // namespace kalvent
