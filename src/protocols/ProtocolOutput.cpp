#include "protocols/ProtocolOutput.h"

namespace kalvent {

namespace {

// Lines kept over a long fault land in chunks of whole lines, one write and one sync each: days
// of minute lines then cost a handful of syncs instead of one per line in the supervisor's beat.
constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

std::size_t ProtocolOutput::Flush() {
    std::size_t written = 0;
    std::string chunk;
    while (!kept_.empty() && file_) {
        chunk.clear();
        std::size_t lines = 0;
        while (lines < kept_.size() && (lines == 0 || chunk.size() + kept_[lines].size() <= kChunkBytes))
            chunk += kept_[lines++];
        // A disk with a little room left may take the oldest line alone.
        if (!file_->Append(chunk)) {
            if (lines == 1 || !file_->Append(kept_.front()))
                break;
            lines = 1;
        }
        kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(lines));
        written += lines;
    }
    return written;
}

}  // namespace kalvent
