#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kalvent {

// The secret shared by the journal and the protocol seals, and the chained hash made with it.
// Each link hashes the previous link and the new text under the key (BLAKE2b, 32 bytes), so a
// changed, removed or inserted text breaks every link after it, and only a holder of the key can
// make links that fit.
using HashKey = std::array<unsigned char, 32>;
using ChainHash = std::array<unsigned char, 32>;

ChainHash KeyedHash(const HashKey& key, const ChainHash& previous, std::string_view text);

// The same link with its text given in parts, so that a text of any length is hashed as it is
// read.
class KeyedHashStream {
  public:
    KeyedHashStream(const HashKey& key, const ChainHash& previous);
    ~KeyedHashStream();
    KeyedHashStream(const KeyedHashStream&) = delete;
    KeyedHashStream& operator=(const KeyedHashStream&) = delete;

    void Add(std::string_view text);
    ChainHash Final();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
// The first link of a chain: bound to what the chain is for (the file's name), so that a chain
// cannot be moved to another file.
ChainHash ChainStart(const HashKey& key, std::string_view purpose);

std::string HexText(const ChainHash& hash);
// False unless text is exactly 64 lower-case hex digits.
bool ParseHex(std::string_view text, ChainHash& out);

}  // namespace kalvent
