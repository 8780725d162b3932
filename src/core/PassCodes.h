#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvent {

// The login codes of levels 1..8 and the two service codes (levels 9 and 10), kept only as
// Argon2id hashes in CFG/PassCodes.dat ("<level> <hash>" per line, "<level> -" for a level
// without a code). No code is held in clear.
class PassCodes {
  public:
    static constexpr int kLevels = 10;
    // What a level without a code holds in the file.
    static constexpr const char* kNoCode = "-";

    static PassCodes Factory();
    // No level has a code.
    static PassCodes Empty();
    // The codes in force while the file is damaged: none at all, so nobody logs in above
    // level 0. Falling back to the factory codes would hand anyone who can spoil the file the
    // published service codes.
    static PassCodes FromDamagedFile();
    // False unless every level 1..10 has exactly one line holding a well-formed hash or kNoCode,
    // and nothing else is in the text.
    static bool Parse(const std::string& text, PassCodes& out);
    std::string Serialise() const;

    // The login rule: the level whose code equals the text exactly (case-sensitive), 0 for none.
    int CheckPassCode(std::u16string_view text) const;
    bool Matches(int level, std::string_view code) const;
    // Replaces the code of a level with a fresh hash (service work; tests).
    bool SetCode(int level, std::u16string_view code);

    // True for the codes of a damaged file (see FromDamagedFile).
    bool FileDamaged() const { return damaged_; }

  private:
    std::array<std::string, kLevels> hashes_;
    bool damaged_ = false;
};

// Reads the pass-code file; a missing file is created with the factory hashes (the first start).
// An unreadable or damaged file gives FromDamagedFile() and says so in problem.
PassCodes LoadPassCodes(const std::filesystem::path& file, std::string* problem);

// Writes the codes whole (a damaged file is replaced, never patched); false with a reason.
bool SavePassCodes(const std::filesystem::path& file, const PassCodes& codes, std::string* error);

// What the operator reads while the pass-code file is damaged: how to set the codes again.
inline constexpr const char* kDamagedPassCodesHelp =
    "no login above level 0 until the codes are set again: as the program's user run "
    "\"kalventctl passcodes set --level 3\" and type the new code";

}  // namespace kalvent
