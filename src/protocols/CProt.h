#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "core/Context.h"
#include "link/LinkEvents.h"
#include "platform/AppendFile.h"

namespace kalvent {

// The batch recorder: one protocol file per program run of each installation, opened when the
// controller reports a running program, one data line per step minute, closed when the program
// ends. Driven by the supervisor thread once per second per installation; the lock only guards
// against a close from another thread at shutdown, the supervisor is the one real caller.
//
// Every line is appended with one write and synced before the call returns, so a crash or a
// power cut loses at most the line being written.
class CProt final : public RecorderPort {
  public:
    explicit CProt(Context& ctx) : ctx_(ctx) {}
    ~CProt() override { CloseAll(); }
    CProt(const CProt&) = delete;
    CProt& operator=(const CProt&) = delete;

    void Tick(int installation) override;
    void CloseProtocol(int installation) override;
    void CloseAll() override;

    // Creates the protocol of the installation and writes its head; the file is not open when it
    // cannot be created (then nothing else changed).
    AppendFile OpenProtocol(int installation, const StatusRecord& status);
    // Increments the line counter and appends one data line.
    void WriteProtocolLine(AppendFile& file, int installation, const StatusRecord& status);
    // The name of program p from the program store (25 bytes at 58300 + 25 p), or the cleaning /
    // single-step program's text. False with the name unchanged when p names no stored program
    // or the store cannot be read; false with the bytes read when the store ends early.
    bool ReadProgramName(int programNumber, int installation, std::string& name,
                         const std::filesystem::path& programStore) const;

    // The installation's batch counter as BatchNr.dat holds it.
    int BatchCounter(int installation) const;

    // For the views and tests: the file being written, empty when none is open.
    std::filesystem::path OpenProtocolPath(int installation) const;
    int LineCounter(int installation) const;

  private:
    struct Entry {
        AppendFile file;
        std::filesystem::path path;
        std::uint8_t lastStep = 0;
        std::uint8_t writeMarker = 0;
        std::uint16_t notedMinute = 0;
        std::int32_t lineCounter = 0;
    };

    int NextBatchCounter(int installation);
    int InstallationTypeIndex(int installation) const;

    Context& ctx_;
    mutable std::mutex mutex_;
    std::array<Entry, kInstallations> entries_{};
};

}  // namespace kalvent
