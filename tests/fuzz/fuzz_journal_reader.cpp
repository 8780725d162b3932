// Journal files and protocol seals are read as they are found on disk: damaged, cut short,
// edited by hand. The first byte picks the reader (journal, seal, or one JSON record); the rest
// is the file (for a seal: protocol and seal split at the first 0 byte).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "journal/JournalChain.h"
#include "journal/JsonLine.h"
#include "journal/ProtocolSeal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const kalvent::HashKey key{1, 2, 3};
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            const kalvent::JournalCheck c = kalvent::CheckJournal(key, "2026-12.jsonl", bytes);
            if (c.firstBad > c.records || (c.firstBad == 0 && c.cut))
                __builtin_trap();
            break;
        }
        case 1: {
            const std::size_t split = bytes.find('\0');
            const std::string_view protocol = bytes.substr(0, split);
            const std::string_view seal =
                split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
            const kalvent::SealCheck c = kalvent::CheckSeal(key, "E1_010126_000000.XLS", protocol, seal);
            if (c.state == kalvent::SealState::Intact && c.lines * kalvent::kSealRecordSize > seal.size())
                __builtin_trap();
            break;
        }
        default: {
            // What the writer makes of any text reads back as that text.
            kalvent::JsonFields fields;
            if (kalvent::ParseJsonLine(bytes, fields)) {
                for (const auto& [k, v] : fields)
                    (void)kalvent::JsonLine().Add(k, v).Text();
            }
            const std::string line = kalvent::JsonLine().Add("v", bytes).Text();
            if (!kalvent::ParseJsonLine(line, fields) || fields.size() != 1)
                __builtin_trap();
            break;
        }
    }
    return 0;
}
