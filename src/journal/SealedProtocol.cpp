/*
 * Writes a protocol and, beside it, a chain of keyed hash records. SealingOpener decides at
 * opening whether the chain starts anew, goes on from the last verified link or is left out. After
 * that, Seal turns appended lines into records in pending_ and moves tip_ and lines_ forward, and
 * WriteSeal passes them to the seal file and requests a sync. The destructor adds the close record
 * and reports the outcome.
 */
#include "journal/SealedProtocol.h"

#include <sodium.h>

#include <cstdint>
#include <system_error>

#include "journal/KeyFile.h"
#include "journal/ProtocolSeal.h"
#include "platform/ChunkedInput.h"
#include "platform/InputFile.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

// A writer ended between a line and its record leaves a line or two unsealed; far more behind the
// seal is not what a kill leaves, and is neither read into memory nor sealed.
constexpr std::size_t kMaxUnsealedTailBytes = 1 << 20;

// The protocol's bytes behind the part its seal covers: the lines a writer ended between a line and
// its record left unsealed.
bool UnsealedLines(const fs::path& protocol, std::uint64_t sealedBytes, std::string& tail) {
    InputFile file;
    if (file.Open(protocol) != ReadStatus::Ok)
        return false;
    ChunkedInput in(ChunkedInput::From(file), kSealReadChunkBytes);
    // A shorter skip means the file no longer holds all the bytes the check verified, so no tail
    // can be told from them.
    if (in.Skip(sealedBytes) != sealedBytes)
        return false;
    // Room for one byte above the limit shows an oversized tail without reading all of it: 1048576
    // bytes are accepted, 1048577 are refused.
    tail.resize(kMaxUnsealedTailBytes + 1);
    tail.resize(in.Take(tail.data(), tail.size()));
    return !in.Failed() && tail.size() <= kMaxUnsealedTailBytes;
}

}  // namespace

// sync_ is built from the member seal_, as the parameter is already moved from; seal_ must stay
// declared before sync_.
SealedProtocol::SealedProtocol(fs::path path, std::unique_ptr<AppendTarget> protocol,
                               std::unique_ptr<AppendTarget> seal, const HashKey& key, const ChainHash& tip,
                               std::size_t lines, SealClosed onClosed)
    : path_(std::move(path)),
      protocol_(std::move(protocol)),
      seal_(std::move(seal)),
      sync_(seal_ ? std::make_unique<BackgroundSync>(*seal_) : nullptr),
      key_(key),
      tip_(tip),
      lines_(lines),
      onClosed_(std::move(onClosed)) {}

// The close record goes behind any records still pending and carries lines_ without counting up.
// The close is reported as sealed only when pending_ is empty and Drain succeeded.
SealedProtocol::~SealedProtocol() {
    if (seal_) {
        ChainHash hash;
        pending_ += SealCloseRecord(key_, tip_, lines_, hash);
        tip_ = hash;
        WriteSeal();
    }
    const bool synced = sync_ && sync_->Drain();
    sodium_memzero(key_.data(), key_.size());
    if (onClosed_)
        onClosed_({path_, lines_, seal_ && pending_.empty() && synced, tip_});
}

bool SealedProtocol::Append(std::string_view bytes) {
    // The result speaks for the protocol alone: bytes that failed to reach it are not sealed, and
    // a failed seal write still returns true.
    if (!protocol_->Append(bytes))
        return false;
    if (seal_)
        Seal(bytes);
    return true;
}

void SealedProtocol::SealWritten(std::string_view bytes) {
    if (seal_)
        Seal(bytes);
}

void SealedProtocol::Seal(std::string_view bytes) {
    // The recorder appends whole lines, several at a time after a fault; each gets its record.
    while (!bytes.empty()) {
        // With lines_ at 41, two lines in one call become records 42 and 43, the second chained to
        // the first. Bytes behind the last line end count as a line.
        const std::size_t end = bytes.find('\n');
        const std::size_t take = end == std::string_view::npos ? bytes.size() : end + 1;
        ChainHash hash;
        pending_ += SealLineRecord(key_, tip_, ++lines_, bytes.substr(0, take), hash);
        tip_ = hash;
        bytes.remove_prefix(take);
    }
    WriteSeal();
}

void SealedProtocol::WriteSeal() {
    // tip_ has already moved past these records, so after a failed append they stay in pending_
    // and go out ahead of newer ones, keeping the chain in order.
    if (!pending_.empty() && seal_->AppendUnsynced(pending_)) {
        pending_.clear();
        sync_->Request();
    }
}

JournalEvent SealedCloseEvent(const SealedClose& close, int installation, std::string level) {
    JournalEvent event(std::string(kProtocolClosedEvent), installation, std::move(level));
    event.Set(std::string(kClosedFileField), PathToUtf8(close.protocol))
        .Set(std::string(kClosedLinesField), static_cast<long long>(close.lines))
        .Set(std::string(kClosedSealField), close.sealed ? kClosedSealed : "not sealed");
    if (close.sealed)
        event.Set(std::string(kClosedSealHashField), HexText(close.hash));
    return event;
}

AppendOpener SealingOpener(fs::path keyFile, SealClosed onClosed, AppendOpener open) {
    return [keyFile = std::move(keyFile), onClosed = std::move(onClosed),
            open = std::move(open)](const fs::path& path) -> std::unique_ptr<AppendTarget> {
        auto protocol = open(path);
        if (!protocol)
            return nullptr;
        HashKey key{};
        std::unique_ptr<AppendTarget> seal;
        std::string tail;
        ChainHash tip = {};
        std::size_t lines = 0;
        if (LoadOrCreateKey(keyFile, key, nullptr)) {
            std::error_code ec;
            const auto size = fs::file_size(path, ec);
            if (!ec && size == 0) {
                // A new protocol: a fresh chain (a stale seal of a removed protocol is replaced).
                fs::remove(SealPath(path), ec);
                tip = SealChainStart(key, PathToUtf8(path.filename()));
                seal = open(SealPath(path));
            } else if (!ec) {
                const SealCheck check = CheckSealFile(path, keyFile);
                if (check.state == SealState::Intact || check.unsealedTail) {
                    tip = check.tip;
                    lines = check.lines;
                    seal = open(SealPath(path));
                }
                // A tail that cannot be read or is too long drops the seal, since new records
                // would otherwise follow a gap.
                if (seal && check.unsealedTail && !UnsealedLines(path, check.sealedBytes, tail))
                    seal.reset();
            }
        }
        auto sealed = std::make_unique<SealedProtocol>(path, std::move(protocol), std::move(seal), key, tip,
                                                       lines, onClosed);
        sealed->SealWritten(tail);
        sodium_memzero(key.data(), key.size());
        return sealed;
    };
}

}  // namespace kalvent
