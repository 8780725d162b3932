#include "protocols/ProtocolCopyCheck.h"

#include <charconv>
#include <span>
#include <vector>

#include "platform/FileIo.h"
#include "protocols/ProtocolFileList.h"
#include "protocols/ProtocolReader.h"

namespace kalvent {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using FileTime = fs::file_time_type;

namespace {

// See the class comment: why a day, and why a week when there is no marker yet (older protocols
// are for `kalventctl db rebuild`).
constexpr auto kSlack = std::chrono::hours(24);
constexpr auto kFirstLookBack = std::chrono::hours(24 * 7);
// While the copy keeps up, the marker is written at most this often.
constexpr auto kMarkerInterval = std::chrono::minutes(10);
// Files asked about in one go.
constexpr std::size_t kFilesPerLookUp = 100;
// The marker holds more than this only when it is damaged.
constexpr std::size_t kMarkerBytes = 4096;

}  // namespace

std::optional<FileTime> ProtocolCopyCheck::ReadMarker() const {
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(options_.marker, kMarkerBytes, bytes) != ReadStatus::Ok)
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(end + 1) != options_.database + "\n")
        return std::nullopt;
    long long seconds = 0;
    const auto [ptr, err] = std::from_chars(text.data(), text.data() + end, seconds);
    if (err != std::errc() || ptr != text.data() + end)
        return std::nullopt;
    const auto sys = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    return std::chrono::time_point_cast<FileTime::duration>(std::chrono::file_clock::from_sys(sys));
}

void ProtocolCopyCheck::WriteMarker(FileTime until) {
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(until)).time_since_epoch();
    const std::string text = std::to_string(seconds.count()) + "\n" + options_.database + "\n";
    MakeFolder(options_.marker.parent_path());
    // A marker that cannot be written costs only reading: the next check looks further back.
    if (WriteFileDurably(options_.marker, std::as_bytes(std::span(text.data(), text.size())), nullptr))
        written_ = until;
}

FileTime ProtocolCopyCheck::RecentSince() {
    const FileTime now = FileTime::clock::now();
    std::optional<FileTime> marker = ReadMarker();
    if (!marker) {
        marker = now - kFirstLookBack;
        WriteMarker(*marker);
    }
    written_ = marker;
    return std::min(*marker, now) - kSlack;
}

void ProtocolCopyCheck::StoredUntil(FileTime since) {
    if (!written_ || since - *written_ >= kMarkerInterval)
        WriteMarker(since);
}

bool ProtocolCopyCheck::Run(ProtocolLineStore& store, std::size_t batchLines, ProtocolCopyCheckResult& result,
                            std::string& error) {
    result = {};
    const FileTime started = FileTime::clock::now();
    const FileTime since = RecentSince();
    std::vector<ProtocolFileEntry> recent;
    for (ProtocolFileEntry& entry : ListProtocolFiles(options_.dataRoot)) {
        if (entry.modified >= since)
            recent.push_back(std::move(entry));
    }
    std::vector<ProtocolLineCopy> batch;
    auto send = [&] {
        if (batch.empty())
            return true;
        if (!store.Store(batch, error))
            return false;
        result.lines += batch.size();
        batch.clear();
        return true;
    };
    for (std::size_t at = 0; at < recent.size(); at += kFilesPerLookUp) {
        const std::span<const ProtocolFileEntry> group =
            std::span(recent).subspan(at, std::min(kFilesPerLookUp, recent.size() - at));
        std::vector<ProtocolFileKey> keys;
        for (const ProtocolFileEntry& entry : group)
            keys.push_back({entry.installation, entry.file});
        std::vector<HeldLines> held;
        if (!store.Held(keys, held, error))
            return false;
        if (held.size() != keys.size()) {
            error = "the database answered for " + std::to_string(held.size()) + " of " +
                    std::to_string(keys.size()) + " protocols";
            return false;
        }
        for (std::size_t k = 0; k < group.size(); ++k) {
            const ProtocolFileEntry& entry = group[k];
            std::vector<std::string> lines;
            if (!ReadCompleteProtocolLines(entry.path, lines))
                continue;  // gone meanwhile (moved away by hand): nothing of it to copy
            ++result.files;
            const HeldLines h = held[k];
            const bool noGap = h.count == h.last;
            if (noGap && h.last >= lines.size())
                continue;
            ++result.repaired;
            // Without a gap only the lines after the last stored one are missing; with one (rare:
            // a line lost between two that were stored) the whole file goes, and the store keeps
            // what it has.
            for (std::uint64_t n = noGap ? h.last + 1 : 1; n <= lines.size(); ++n) {
                batch.push_back({entry.installation, entry.file, n, std::move(lines[n - 1])});
                if (batch.size() >= batchLines && !send())
                    return false;
            }
        }
    }
    if (!send())
        return false;
    WriteMarker(started);
    return true;
}

}  // namespace kalvent
