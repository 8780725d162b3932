/*
 * Hands out a source's bytes from one reused buffer, where at_ to size_ marks what is still
 * untaken. The taking methods loop on Fill(), which calls the source only once that range is
 * empty, so a true result promises at least one byte.
 */
#include "platform/ChunkedInput.h"

#include <algorithm>
#include <cstring>

namespace kalvent {

ChunkedInput::ChunkedInput(Read read, std::size_t chunkBytes) : read_(std::move(read)), buffer_(chunkBytes) {}

bool ChunkedInput::Fill() {
    if (at_ < size_)
        return true;
    // Sticky: after an end or a failed read the source is not called again.
    if (ended_)
        return false;
    at_ = size_ = 0;
    std::size_t got = 0;
    if (!read_(buffer_.data(), buffer_.size(), got)) {
        failed_ = true;
        got = 0;
    }
    if (got == 0) {
        ended_ = true;
        return false;
    }
    size_ = got;
    return true;
}

ChunkedInput::Read ChunkedInput::From(InputFile& file) {
    return [&file](char* buffer, std::size_t size, std::size_t& got) { return file.Read(buffer, size, got); };
}

std::uint64_t ChunkedInput::Skip(std::uint64_t size) {
    std::uint64_t skipped = 0;
    while (skipped < size && Fill()) {
        // The minimum is taken in 64 bits, so narrowing cannot cut a large count.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - skipped, size_ - at_));
        at_ += n;
        skipped += n;
        last_ = buffer_[at_ - 1];
    }
    return skipped;
}

bool ChunkedInput::AtEnd() {
    return !Fill();
}

std::size_t ChunkedInput::TakeLine(const Piece& piece) {
    std::size_t taken = 0;
    while (Fill()) {
        const char* start = buffer_.data() + at_;
        const char* stop = buffer_.data() + size_;
        const char* end = std::find(start, stop, '\n');
        const bool lineEnd = end != stop;
        // The line end counts as taken: "ab\ncd" gives 3, then 2 with no line end, and the loop
        // refills.
        const auto n = static_cast<std::size_t>(end - start) + (lineEnd ? 1 : 0);
        piece({start, n});
        at_ += n;
        taken += n;
        // n is at least 1 here, because Fill() left at_ below size_.
        last_ = start[n - 1];
        if (lineEnd)
            break;
    }
    return taken;
}

std::size_t ChunkedInput::Take(char* out, std::size_t size) {
    std::size_t taken = 0;
    while (taken < size && Fill()) {
        const std::size_t n = std::min(size - taken, size_ - at_);
        std::memcpy(out + taken, buffer_.data() + at_, n);
        at_ += n;
        taken += n;
        last_ = out[taken - 1];
    }
    return taken;
}

void ChunkedInput::SkipToEnd() {
    while (Fill()) {
        last_ = buffer_[size_ - 1];
        at_ = size_;
    }
}

}  // namespace kalvent
