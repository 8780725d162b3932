#include "core/PassCodes.h"

#include <sodium.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/TextCodec.h"
#include "platform/FileIo.h"
#include "platform/SecretFile.h"

namespace kalvent {

namespace {

// Argon2id hashes of the factory codes of levels 1..10, written to CFG/PassCodes.dat when the
// file is missing. The codes themselves are kept only by the service department.
const char* const kFactoryHashes[PassCodes::kLevels] = {
    "$argon2id$v=19$m=16384,t=2,p=1$UACfBN4qMM3rKyw9M6Z8Bg$3rCidvsXIjUY3XDcA1vuyMGQhIT80Ek77iDMufsqnEc",
    "$argon2id$v=19$m=16384,t=2,p=1$Ra6Ro2b0wfT6G2j6gwVBPg$qlDBmkVqqsTFzqxUEtWEA9W45caY7KNiAyvjavJmBfU",
    "$argon2id$v=19$m=16384,t=2,p=1$4OVO08kdho0Q4Xgu4KnF/Q$nNvCAxwKk8u5aXPM2ssurYzOcNOHYp+IoE38eNU/oMc",
    "$argon2id$v=19$m=16384,t=2,p=1$TtTCRt+BlrusO/iCW5A2EQ$CSWFjHW+mHObYhcofd2ztPJl7QglG0VX0lCT8wy6MYw",
    "$argon2id$v=19$m=16384,t=2,p=1$dEPzJbNV8/xogD3bu8lD0g$vcDXUzfz6EyX93lAk8Xg6B+VLRcr4NWTiOgORck2aIQ",
    "$argon2id$v=19$m=16384,t=2,p=1$FtD0jCfjQ3YJnukXUAHpzg$O8kAwMVht8TyzGGDWyJATu19bzBc1ifF74S7kB9ZpVw",
    "$argon2id$v=19$m=16384,t=2,p=1$dhmuj00SQUc/vzN61XmDng$ya6Xl3PlqPjS7tMtAgTe38kLh3gYNw+hcqhXeEKCpEU",
    "$argon2id$v=19$m=16384,t=2,p=1$sd8gH+drRT8EJXDSECpldQ$KYhnwjThNhNjepXonbYpc/PUt0CzKglQHPjGjhwHAnU",
    "$argon2id$v=19$m=16384,t=2,p=1$9X1p7O+Ob9dtyXLyhwoYUw$KZZLPHQcdPBGIP0yQ+bi5PVtno98nJ5H+3O0FnEApcw",
    "$argon2id$v=19$m=16384,t=2,p=1$e4HIAWbBvRIQ1c6txvV7Og$gRK8MCRFCrnC0C7MncZLY/SWWjwwIyXjHT+5j7ToF2A",
};

// Cost of a new hash: small enough that a login, which may test all ten, stays well below a
// second, large enough that the file is no shortcut to the codes.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 16u << 20;

// Ten lines of a hash each take about a kilobyte; anything much longer is no pass-code file.
constexpr std::size_t kLongestFile = 4096;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

PassCodes PassCodes::Factory() {
    PassCodes codes;
    for (int k = 0; k < kLevels; ++k)
        codes.hashes_[k] = kFactoryHashes[k];
    return codes;
}

std::string PassCodes::Serialise() const {
    std::string text;
    for (int k = 0; k < kLevels; ++k) {
        text += std::to_string(k + 1) + " " + hashes_[k] + "\n";
    }
    return text;
}

PassCodes PassCodes::Empty() {
    PassCodes codes;
    codes.hashes_.fill(kNoCode);
    return codes;
}

PassCodes PassCodes::FromDamagedFile() {
    PassCodes codes = Empty();
    codes.damaged_ = true;
    return codes;
}

bool PassCodes::Parse(const std::string& text, PassCodes& out) {
    if (!SodiumReady())
        return false;
    PassCodes codes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::istringstream fields(line);
        int level = 0;
        std::string hash;
        std::string rest;
        if (!(fields >> level >> hash) || (fields >> rest) || level < 1 || level > kLevels)
            return false;
        std::string& slot = codes.hashes_[static_cast<std::size_t>(level - 1)];
        if (!slot.empty())
            return false;  // a level twice: which line holds the code is anybody's guess
        // A hash the library cannot read would refuse every code of its level without a word;
        // the whole file counts as damaged instead, so the operator is told.
        if (hash != kNoCode && (hash.rfind("$argon2", 0) != 0 || hash.size() >= crypto_pwhash_STRBYTES ||
                                crypto_pwhash_str_needs_rehash(hash.c_str(), kOpsLimit, kMemLimit) < 0))
            return false;
        slot = hash;
    }
    for (const auto& h : codes.hashes_) {
        if (h.empty())
            return false;
    }
    out = codes;
    return true;
}

PassCodes LoadPassCodes(const std::filesystem::path& file, std::string* problem) {
    std::vector<std::byte> content;
    // The hashes are a shortcut to the codes for whoever can read them, and a file others may
    // change would let them choose the codes: only an owner-only file of ours counts.
    std::string refusal;
    const SecretRead status = ReadSecretFile(file, kLongestFile + 1, content, refusal);
    if (status == SecretRead::Missing) {
        PassCodes factory = PassCodes::Factory();
        // When it cannot be written, the factory codes hold for this run; the next start tries again.
        SavePassCodes(file, factory, problem);
        return factory;
    }
    PassCodes codes;
    std::string text(reinterpret_cast<const char*>(content.data()), content.size());
    if (status != SecretRead::Ok || content.size() > kLongestFile || !PassCodes::Parse(text, codes)) {
        if (problem)
            *problem =
                "the pass-code file " + file.string() +
                (status == SecretRead::Refused ? " " + refusal : std::string(" is unreadable or damaged")) +
                "; " + kDamagedPassCodesHelp;
        return PassCodes::FromDamagedFile();
    }
    return codes;
}

bool SavePassCodes(const std::filesystem::path& file, const PassCodes& codes, std::string* error) {
    const std::string text = codes.Serialise();
    return WriteFileDurably(file, std::as_bytes(std::span(text.data(), text.size())), error,
                            FileAudience::OwnerOnly);
}

bool PassCodes::Matches(int level, std::string_view code) const {
    if (level < 1 || level > kLevels || !SodiumReady())
        return false;
    const std::string& hash = hashes_[level - 1];
    return !hash.empty() && hash != kNoCode &&
           crypto_pwhash_str_verify(hash.c_str(), code.data(), code.size()) == 0;
}

int PassCodes::CheckPassCode(std::u16string_view text) const {
    if (text.empty())
        return 0;
    std::string code = ToUtf8(text);
    // Levels 1..8 first, then the two service codes, as the login has always compared them.
    for (int level = 1; level <= kLevels; ++level) {
        if (Matches(level, code))
            return level;
    }
    return 0;
}

bool PassCodes::SetCode(int level, std::u16string_view code) {
    if (level < 1 || level > kLevels || code.empty() || !SodiumReady())
        return false;
    std::string utf8 = ToUtf8(code);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.data(), utf8.size(), kOpsLimit, kMemLimit) != 0)
        return false;
    hashes_[level - 1] = out;
    return true;
}

}  // namespace kalvent
