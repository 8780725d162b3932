// The database backlog is read back from disk after a crash or a full disk: cut short anywhere,
// or damaged. Every record read must encode back to exactly the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocols/ProtocolBacklog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string again;
    for (const auto& line : kalvent::DecodeBacklogRecords(bytes))
        again += kalvent::EncodeBacklogRecord(line);
    if (bytes.substr(0, again.size()) != again)
        __builtin_trap();
    return 0;
}
