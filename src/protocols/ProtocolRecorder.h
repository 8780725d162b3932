#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkEvents.h"
#include "plant/Context.h"
#include "platform/AppendFile.h"
#include "protocols/OpenProtocolMarks.h"
#include "protocols/ProtocolOutput.h"
#include "protocols/ProtocolResume.h"

namespace kalvent {

// The batch recorder: one protocol file per program run of each installation, opened when the
// controller reports a running program, one data line per step minute, closed when the program
// ends. Driven by the supervisor thread once per second per installation; the lock only guards
// against a close from another thread at shutdown, the supervisor is the one real caller.
//
// Every line is appended whole and synced before the call returns, so a crash or a power cut
// loses at most the line being written. A line the file does not take (full disk, I/O error) is
// kept in memory and written, in order and behind the head, at the next tick that the file takes
// it again; a protocol whose program has ended stays with its kept lines until they are written.
// The operator is told once per installation when a protocol cannot be created or written, and
// again after the next success if it fails anew. At most kMaxKeptLines lines are kept per
// installation (three days of minute lines); beyond that new data lines are dropped, their
// numbers leave a gap in the Minute column, and the operator is told of the loss. Lines still
// kept when the recorder closes everything (end of the engine) get one last try; what is then
// still not written is lost and told.
//
// One batch, one file: a new protocol is always a new file (see CreateProtocolFile), and a batch
// whose recording was cut off (the engine stopped or killed, the link or the controller silent)
// goes on in its own protocol when its program still runs the same run (ContinuesRun): the
// recorder appends to it, without a new batch counter, and the Minute column jumps over the
// minutes that went unrecorded. A protocol whose program was seen to end is never continued
// (OpenProtocolMarks keeps which are still open across a restart); a run met after the recorder
// lost sight of the controller that does not continue the open protocol ends it and opens a new
// one. While the recorder watches without a break, only the program's end ends a protocol.
class ProtocolRecorder final : public RecorderPort {
  public:
    static constexpr std::size_t kMaxKeptLines = 3 * 24 * 60;
    // Ticks further apart than this mean the link was not running in between.
    static constexpr long long kUnseenGapMs = 5000;

    explicit ProtocolRecorder(Context& ctx, AppendOpener open = OpenAppendFile)
        : ctx_(ctx), open_(std::move(open)), marks_(ctx.paths.OpenProtocolsFile()) {}
    ~ProtocolRecorder() override { CloseAll(); }
    ProtocolRecorder(const ProtocolRecorder&) = delete;
    ProtocolRecorder& operator=(const ProtocolRecorder&) = delete;

    void Tick(int installation) override;
    void CloseProtocol(int installation) override;
    void CloseAll() override;

    // Creates the protocol of the installation and writes its head; false when the file cannot
    // be created (then nothing else changed).
    bool OpenProtocol(int installation, const StatusRecord& status);
    // Increments the line counter and appends one data line to the open protocol.
    void WriteProtocolLine(int installation, const StatusRecord& status);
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
    // Lines of the installation's protocols that wait for their file to take them.
    std::size_t KeptLines(int installation) const;

  private:
    struct Entry {
        std::unique_ptr<ProtocolOutput> current;
        // Protocols whose program has ended while lines were still kept, oldest first.
        std::vector<std::unique_ptr<ProtocolOutput>> ended;
        std::uint8_t lastStep = 0;
        std::uint8_t writeMarker = 0;
        std::uint16_t notedMinute = 0;
        std::int32_t lineCounter = 0;
        RecordedRun run;  // of the current protocol: what a later status must continue
        // The recorder lost sight of the controller (no ticks: link down; or its values stale)
        // while the protocol was open: the first new answer must show the same run.
        bool unseen = false;
        unsigned long long answersBefore = 0;  // answers counted before sight was lost
        unsigned long long answersAtTick = 0;
        long long tickMs = -1;   // steady time of the last tick
        bool toldFault = false;  // the operator knows a protocol here cannot be written
        bool toldLoss = false;   // ... and that lines are being dropped
    };

    Entry& At(int installation) { return entries_[static_cast<std::size_t>(installation)]; }
    // Keeps the line for the protocol and writes what the file takes; drops it when the
    // installation already keeps kMaxKeptLines lines.
    void Put(int installation, ProtocolOutput& protocol, std::string line);
    void Flush(int installation, ProtocolOutput& protocol);
    void FlushEnded(int installation);
    void EndCurrent(Entry& e);
    // The program of the current protocol has ended: the protocol ends for good.
    void EndBatch(int installation);
    // Whether the controller may have ended and restarted its program unseen since the last
    // tick, and the status is the first to tell.
    bool SightRegained(Entry& e, int installation);
    // Continues the installation's marked protocol when the running program is its run; false
    // (and the mark dropped) when it is not.
    bool ResumeProtocol(int installation, const StatusRecord& status, int minute);
    static std::size_t Kept(const Entry& e);
    // "Protokoll <path> kann nicht geschrieben werden !" once per flag.
    void Tell(bool& told, const std::filesystem::path& path);

    int NextBatchCounter(int installation);
    int InstallationTypeIndex(int installation) const;

    Context& ctx_;
    AppendOpener open_;
    OpenProtocolMarks marks_;  // touched under mutex_
    mutable std::mutex mutex_;
    std::array<Entry, kInstallations> entries_{};
};

}  // namespace kalvent
