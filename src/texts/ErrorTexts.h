#pragma once

#include "texts/NamedText.h"

namespace kalvent {

// The entries of TxtError that the program reads: the messages of files that cannot be read or
// written, of installations that cannot be reached and of transfers. Values are the language
// file's numbers.
enum class ErrorText : int {
    // Followed by the file's path (BlockFile::FileMessage).
    CannotWriteFile = 8,
    CannotReadFile = 9,
    ErrorCaption = 10,
    ConfigurationUnreadable = 13,
    ParameterFileUnreadable = 14,
    ConfigurationUnwritable = 16,
    ParameterFileUnwritable = 18,

    ProtocolUnwritable = 30,       // "%s" the protocol file
    InstallationUnreachable = 31,  // "%d" the installation, "%s" the address and the reason
    GatewayUnreachable = 32,       // "%s" the installations, the address and the reason
    TransferStandsStill = 44,      // "%s" since when
    TransferTimeLeft = 45,         // "%s" the time left
    NoAnswer = 46,                 // "%d" the installation
};

constexpr Section SectionOf(ErrorText) {
    return Section::TxtError;
}

}  // namespace kalvent
