#include "journal/KeyedHash.h"

#include <sodium.h>

namespace kalvent {

ChainHash KeyedHash(const HashKey& key, const ChainHash& previous, std::string_view text) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key.data(), key.size(), 32);
    crypto_generichash_update(&state, previous.data(), previous.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    ChainHash out;
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

ChainHash ChainStart(const HashKey& key, std::string_view purpose) {
    return KeyedHash(key, ChainHash{}, purpose);
}

std::string HexText(const ChainHash& hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * hash.size());
    for (unsigned char b : hash) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

bool ParseHex(std::string_view text, ChainHash& out) {
    if (text.size() != 2 * out.size())
        return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t k = 0; k < out.size(); ++k) {
        const int hi = digit(text[2 * k]);
        const int lo = digit(text[2 * k + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[k] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace kalvent
