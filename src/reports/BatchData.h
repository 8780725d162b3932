#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "protocols/ProtocolReader.h"

namespace kalvent {

// The head of a protocol as the recorder wrote it (lines 2 and 3). Fields that cannot be read
// stay empty rather than guessed.
struct BatchHead {
    std::optional<int> installation;
    std::string typeName;
    std::optional<int> batchCounter;
    std::optional<LocalTime> start;
    std::optional<int> programNumber;
    std::string programName;  // ISO 8859-1, trailing blanks removed
    std::optional<long long> batchNumber;
    std::optional<long long> productNumber;
};

// One data line's values as written: whole degrees Celsius and percent.
struct BatchSample {
    long long minute = 0;
    int step = 0;
    int chamberActual = 0;
    int chamberSet = 0;
    int humidityActual = 0;
    int humiditySet = 0;
    int coreActual = 0;
    int coreSet = 0;
};

// What a protocol holds for a report: the head, the data lines in order of their minutes, and
// each line that could not be used with the reason (the report says so, it never fills in).
struct BatchData {
    BatchHead head;
    std::vector<BatchSample> samples;
    std::vector<std::string> unusable;  // "Minute 12: out of order", "line 40: not a data line"
};

BatchData ReadBatch(const ProtocolFileLines& file);
// False when the protocol cannot be read, or holds neither a head nor a data line.
bool ReadBatchFile(const std::filesystem::path& path, BatchData& out);

}  // namespace kalvent
