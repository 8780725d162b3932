#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kalvent {

class Context;

enum class ProgramFileRead { Ok, Unreadable, WrongSize };

// Reads a whole program file. A file that is not exactly 60800 bytes long is refused with a
// message to the operator (it is not a program file, or it was cut short); a missing or
// unreadable file is only reported through the result, the caller reacts.
ProgramFileRead ReadProgramFileBytes(Context& ctx, const std::filesystem::path& path,
                                     std::vector<std::uint8_t>& content);

// Writes the file durably; a failure shows "Programm-Datei kann nicht gespeichert werden !".
bool WriteProgramFileBytes(Context& ctx, const std::filesystem::path& path,
                           std::span<const std::uint8_t> content);

}  // namespace kalvent
