#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvent {

// The login codes of levels 1..8 and the two service codes (levels 9 and 10), kept only as
// Argon2id hashes in CFG/PassCodes.dat ("<level> <hash>" per line). No code is held in clear.
class PassCodes {
  public:
    static constexpr int kLevels = 10;

    static PassCodes Factory();
    // False when a level is missing or a line is malformed beyond use.
    static bool Parse(const std::string& text, PassCodes& out);
    std::string Serialise() const;

    // The login rule: the level whose code equals the text exactly (case-sensitive), 0 for none.
    int CheckPassCode(std::u16string_view text) const;
    bool Matches(int level, std::string_view code) const;
    // Replaces the code of a level with a fresh hash (service work; tests).
    bool SetCode(int level, std::u16string_view code);

  private:
    std::array<std::string, kLevels> hashes_;
};

// Reads the pass-code file; a missing file is created with the factory hashes. An unreadable or
// damaged file leaves the factory codes in force and says so in problem.
PassCodes LoadPassCodes(const std::filesystem::path& file, std::string* problem);

}  // namespace kalvent
