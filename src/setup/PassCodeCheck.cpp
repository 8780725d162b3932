/*
 * Finds the user level of a pass code by hashing the code and looking for the hash in a fixed
 * table. The position in the table is the level, so its entries must not be reordered.
 */
#include "setup/PassCodeCheck.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <string>

namespace kalvent {

namespace {

// BLAKE2b-256 of the UTF-16LE bytes of each code, levels 1..10 in order.
constexpr std::array<const char*, 10> kCodeHashes{
    "528a49a22b2e621d7aab3119869a984e5e8591acf3efeb3ac233658c413021b8",
    "344963ca558630e200b041fbc4536f1af5bcc1ec8a6f175e1e46fcb8278fca30",
    "2110298cae59d651ab66def8c251eda661834b06cee7812c316abf78efdb3804",
    "36a0576a371228c78d5223ac194b1c74af600a8c672135e91e36b01e62ff43c9",
    "36f79db2f62123ab6379beeae089f82d4005ba6421beb8cc50ec6b200f9919ba",
    "c5b8e7d390f51454e94770b85ee8801a78febbd13f0018cf20a28b01a3b74ced",
    "ffb95f2021a7b50b20f0867f9f1a8b84e36b5871d32ee0e60cace1ff0a8a29c4",
    "3f9446ca7cd332b3112e517807b300609ed3a6197ca36c49262474d17426a1fe",
    "9b680f106ede6c0d9f0e29502f7b7fcc8867caa3ebc1730eba997597d8211dca",
    "b0c4e9f8a42ddf4ebd6d33870bcb6e8fb9b45925dbe47bab46ffd5a71847cb5c",
};

// The bytes are put together by hand, low byte first, so the hash is the same on a machine of
// either byte order: "A" goes in as 41 00. No terminating zero is hashed.
std::string HashHex(const std::u16string& code) {
    std::string bytes;
    bytes.reserve(code.size() * 2);
    for (char16_t c : code) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    std::array<unsigned char, 32> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    // 32 bytes make 64 hex digits, and sodium_bin2hex adds a terminating zero.
    std::array<char, 65> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data());
}

}  // namespace

int PassCodeLevel(const std::u16string& code) {
    if (code.empty())
        return 0;
    // sodium_init returns 1 when the library is already set up, so only a negative value is a
    // failure; the caller then gets level 0, as for a wrong code.
    if (sodium_init() < 0)
        return 0;
    const std::string hex = HashHex(code);
    int level = 0;
    // Every hash is compared, so the time taken does not tell which level was close.
    for (std::size_t k = 0; k < kCodeHashes.size(); ++k) {
        // Both sides are 64 characters long. sodium_bin2hex writes small letters, so a table entry
        // in capitals would not match.
        if (sodium_memcmp(hex.data(), kCodeHashes[k], 64) == 0)
            level = static_cast<int>(k) + 1;
    }
    return level;
}

}  // namespace kalvent
