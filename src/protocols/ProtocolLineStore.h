#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvent {

// One line of a protocol file as the recorder wrote it, copied to the protocol database. The
// protocol file stays the record; the database is an index and a copy of it.
struct ProtocolLineCopy {
    int installation = 0;    // 1..24
    std::string file;        // the protocol file, relative to the data root, '/'-separated, UTF-8
    std::uint64_t line = 0;  // 1-based line number within the file
    std::string text;        // the line's bytes as written to the file, without its line end
};

// One protocol file as the store keys it.
struct ProtocolFileKey {
    int installation = 0;  // 1..24
    std::string file;      // as in ProtocolLineCopy
};

// What the store holds of one protocol file: how many of its lines and the highest line number
// among them. count equal to last means lines 1..last, none missing (numbers are unique and
// start at 1).
struct HeldLines {
    std::uint64_t count = 0;
    std::uint64_t last = 0;
};

// Where protocol line copies go. Storing is idempotent on (file, line): a line stored twice is
// one row, so a batch that is sent again after a failure doubles nothing.
class ProtocolLineStore {
  public:
    virtual ~ProtocolLineStore() = default;
    // Stores all of lines or none of them. On failure returns false and says why in error (the
    // store is down, refused the connection, ...); the caller keeps the lines and tries again.
    virtual bool Store(const std::vector<ProtocolLineCopy>& lines, std::string& error) = 0;
    // What the store holds of each of files, in their order (none held: zeros). A few indexed
    // look-ups, whatever the store holds of other files; false with the reason on failure.
    virtual bool Held(const std::vector<ProtocolFileKey>& files, std::vector<HeldLines>& held,
                      std::string& error) = 0;
};

}  // namespace kalvent
