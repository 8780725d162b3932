/*
 * Computes the keyed hash links that chains are built from, and converts them to and from hex
 * text. A stream takes the key and the previous link at construction, then the text in any number
 * of pieces, then gives the link. KeyedHash and ChainStart are short forms of that same path, so
 * equal input gives equal links either way.
 */
#include "journal/KeyedHash.h"

#include <sodium.h>

namespace kalvent {

// Defined here so that users of the header do not need sodium.h.
struct KeyedHashStream::State {
    crypto_generichash_state hash;
};

KeyedHashStream::KeyedHashStream(const HashKey& key, const ChainHash& previous)
    : state_(std::make_unique<State>()) {
    crypto_generichash_init(&state_->hash, key.data(), key.size(), std::tuple_size_v<ChainHash>);
    // The previous link goes in ahead of the text, which ties each link to everything before it.
    crypto_generichash_update(&state_->hash, previous.data(), previous.size());
}

KeyedHashStream::~KeyedHashStream() {
    // The state is derived from the key.
    sodium_memzero(state_.get(), sizeof(State));
}

// Piece borders leave no trace: adding "ab" and then "c" gives the same link as adding "abc".
void KeyedHashStream::Add(std::string_view text) {
    crypto_generichash_update(&state_->hash, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size());
}

// Ends the stream: call it once, with no Add after it.
ChainHash KeyedHashStream::Final() {
    ChainHash out;
    crypto_generichash_final(&state_->hash, out.data(), out.size());
    return out;
}

ChainHash KeyedHash(const HashKey& key, const ChainHash& previous, std::string_view text) {
    KeyedHashStream stream(key, previous);
    stream.Add(text);
    return stream.Final();
}

ChainHash ChainStart(const HashKey& key, std::string_view purpose) {
    return KeyedHash(key, ChainHash{}, purpose);
}

std::string HexText(const ChainHash& hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * hash.size());
    for (unsigned char b : hash) {
        // High half first: 0xA7 becomes "a7".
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
        // For "a7" this is 10 * 16 + 7 = 167. When a later digit is bad, the bytes before it have
        // already been written to out.
        out[k] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace kalvent
