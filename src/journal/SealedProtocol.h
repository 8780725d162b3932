#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "journal/JournalEvent.h"
#include "journal/KeyedHash.h"
#include "platform/AppendFile.h"
#include "platform/BackgroundSync.h"

namespace kalvent {

// How a sealed protocol ended, for the journal: its file, the lines it holds, whether the seal
// covers them all and the hash of the seal's close record.
struct SealedClose {
    std::filesystem::path protocol;
    std::size_t lines = 0;
    bool sealed = false;
    ChainHash hash{};
};
using SealClosed = std::function<void(const SealedClose&)>;

// The journal's record of a close. It carries the line count and the close record's hash, so that
// a protocol cut back together with its seal records no longer matches what the journal says.
inline constexpr std::string_view kProtocolClosedEvent = "protocol closed";
inline constexpr std::string_view kClosedFileField = "file";
inline constexpr std::string_view kClosedLinesField = "lines";
inline constexpr std::string_view kClosedSealField = "seal";
inline constexpr std::string_view kClosedSealHashField = "seal hash";
inline constexpr std::string_view kClosedSealed = "sealed";
JournalEvent SealedCloseEvent(const SealedClose& close, int installation, std::string level);

// A protocol file with its seal: every append that reaches the protocol is then sealed line by
// line in <protocol>.seal. The seal records are written at once, so a process that ends in any
// way (even killed) leaves every line sealed, and synced on a thread of their own, so the
// recorder waits for the disk once per line, not twice; a power cut may leave the seal a few
// records short, never ahead of the protocol. Seal records that cannot be written are kept and go out with
// the next append or the close; the protocol never waits for the seal. Destroying it closes the seal.
class SealedProtocol final : public AppendTarget {
  public:
    // seal may be null (no key, or a protocol found without a usable seal): the protocol is then
    // written unsealed, exactly as without sealing.
    SealedProtocol(std::filesystem::path path, std::unique_ptr<AppendTarget> protocol,
                   std::unique_ptr<AppendTarget> seal, const HashKey& key, const ChainHash& tip,
                   std::size_t lines, SealClosed onClosed);
    ~SealedProtocol() override;
    SealedProtocol(const SealedProtocol&) = delete;
    SealedProtocol& operator=(const SealedProtocol&) = delete;

    bool Append(std::string_view bytes) override;
    // Seals whole lines that already stand in the protocol behind the seal's last record.
    void SealWritten(std::string_view bytes);

  private:
    void Seal(std::string_view bytes);
    void WriteSeal();

    std::filesystem::path path_;
    std::unique_ptr<AppendTarget> protocol_;
    std::unique_ptr<AppendTarget> seal_;
    std::unique_ptr<BackgroundSync> sync_;  // of seal_, ends before it
    HashKey key_;
    ChainHash tip_;
    std::size_t lines_;
    std::string pending_;
    SealClosed onClosed_;
};

// Opens protocols sealed with the key in keyFile (created on first use). A protocol that already
// holds lines goes on with its seal when that seal verifies, otherwise it is written unsealed.
// One exception: whole lines behind the last record of a seal that is not closed (the writer was
// killed between a line and its record) are sealed when the protocol is opened again, so a batch
// continued after a crash keeps one seal. No key: protocols are written unsealed. The protocol
// always opens as it would without sealing.
AppendOpener SealingOpener(std::filesystem::path keyFile, SealClosed onClosed,
                           AppendOpener open = OpenAppendFile);

}  // namespace kalvent
