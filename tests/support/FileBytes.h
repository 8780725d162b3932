#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kalvent::test {

// A file's bytes as they are on disk, and a file replaced by given bytes (a test's damage).
inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kalvent::test
