#pragma once

#include <array>
#include <filesystem>
#include <fstream>

namespace kalvent::test {

// A data root whose installation table holds one installation: number 2, a Toka 4700 of
// sub-type 1 at address 102.
inline void WriteOneInstallationTable(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "CFG");
    std::array<char, 144> table{};
    table[1] = 2;
    table[96 + 1] = 102;
    table[120 + 1] = 102;
    std::ofstream(root / "CFG" / "SysParameter.dat", std::ios::binary).write(table.data(), table.size());
}

}  // namespace kalvent::test
