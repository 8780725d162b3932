#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvent {

// Paths are UTF-8 inside the programs. On Windows a path built from a plain char string would
// be read in the ANSI code page, so that "Räucherei" reached the file system as another name;
// these conversions read and write UTF-8 on every platform.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace kalvent
