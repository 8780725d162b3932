/*
 * Streams bytes through a splitter that joins pieces into lines and hands each one to a sink.
 * ProtocolFileReader feeds it one buffer at a time, while the free functions collect the lines in
 * memory. A reader must be opened before a pass, and its first full pass sets the length that
 * limits later ones.
 */
#include "protocols/ProtocolReader.h"

#include <algorithm>
#include <array>

namespace kalvent {

namespace {

// The sink holds a reference, so out must outlive it.
ProtocolLineSink CollectInto(ProtocolFileLines& out) {
    return [&out](std::string_view line, bool complete) {
        out.lines.emplace_back(line);
        out.lastLineComplete = complete;
    };
}

}  // namespace

void ProtocolLineSplitter::Feed(std::string_view bytes, const ProtocolLineSink& sink) {
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::string_view part = bytes.substr(0, lf);
        // line_ never grows past the limit, so this cannot wrap below zero.
        const std::size_t room = kMaxProtocolLineBytes - line_.size();
        // A CR at the end of a piece waits here for its LF: "ab\r" and then "\n" still give "ab".
        line_.append(part.substr(0, room));
        cut_ = cut_ || part.size() > room;
        if (lf == std::string_view::npos)
            return;
        // The CR of a CR LF is part of the line end, unless the line was cut before it.
        if (!cut_ && !line_.empty() && line_.back() == '\r')
            line_.pop_back();
        // The view points into line_, which is cleared next, so a sink must copy what it keeps.
        sink(line_, true);
        line_.clear();
        cut_ = false;
        bytes.remove_prefix(lf + 1);
    }
}

void ProtocolLineSplitter::Finish(const ProtocolLineSink& sink) {
    if (!line_.empty() || cut_)
        sink(line_, false);
    line_.clear();
    cut_ = false;
}

bool ProtocolFileReader::Open(const std::filesystem::path& path) {
    length_.reset();
    return file_.Open(path) == ReadStatus::Ok;
}

bool ProtocolFileReader::ForEachLine(const ProtocolLineSink& sink) {
    if (!file_.IsOpen() || !file_.Rewind())
        return false;
    ProtocolLineSplitter splitter;
    std::array<char, 64 * 1024> buffer;
    std::uint64_t total = 0;
    for (;;) {
        std::size_t want = buffer.size();
        if (length_)
            want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *length_ - total));
        // Once the fixed length is reached, want is 0 and got stays 0, which ends the pass.
        std::size_t got = 0;
        if (want > 0 && !file_.Read(buffer.data(), want, got))
            return false;
        if (got == 0)
            break;
        total += got;
        splitter.Feed(std::string_view(buffer.data(), got), sink);
    }
    splitter.Finish(sink);
    // A pass broken off by a read error fixes no length.
    if (!length_)
        length_ = total;
    return true;
}

ProtocolFileLines SplitProtocolLines(std::string_view bytes) {
    ProtocolFileLines out;
    const ProtocolLineSink collect = CollectInto(out);
    ProtocolLineSplitter splitter;
    splitter.Feed(bytes, collect);
    splitter.Finish(collect);
    return out;
}

bool ReadProtocolFile(const std::filesystem::path& path, ProtocolFileLines& out) {
    out = {};
    ProtocolFileReader reader;
    ProtocolFileLines lines;
    // Collected aside, so that a read error midway leaves out empty rather than half filled.
    const bool ok = reader.Open(path) && reader.ForEachLine(CollectInto(lines));
    if (ok)
        out = std::move(lines);
    return ok;
}

bool ReadCompleteProtocolLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
    ProtocolFileLines read;
    if (!ReadProtocolFile(path, read))
        return false;
    if (!read.lastLineComplete && !read.lines.empty())
        read.lines.pop_back();
    lines = std::move(read.lines);
    return true;
}

}  // namespace kalvent
