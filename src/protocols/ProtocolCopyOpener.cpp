/*
 * Wraps an opened protocol so that each append goes to the file first and then, line by line, to
 * the sink. The lines already in the file are counted once at opening, and the wrapper numbers on
 * from there, holding back the bytes of an unfinished line. The sink runs inside Append, so a slow
 * one holds up the caller.
 */
#include "protocols/ProtocolCopyOpener.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "plant/JournalSetup.h"
#include "protocols/ProtocolFileList.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

std::uint64_t CountLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t lines = 0;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and fails the stream, but gcount still gives its
        // bytes. A file that cannot be opened counts 0.
        lines += static_cast<std::uint64_t>(std::count(buffer, buffer + in.gcount(), '\n'));
    }
    return lines;
}

class CopyingProtocol final : public AppendTarget {
  public:
    CopyingProtocol(std::unique_ptr<AppendTarget> file, ProtocolLineSink sink, int installation,
                    std::string name, std::uint64_t lines)
        : file_(std::move(file)),
          sink_(std::move(sink)),
          installation_(installation),
          name_(std::move(name)),
          lines_(lines) {}

    bool Append(std::string_view bytes) override {
        if (!file_->Append(bytes))
            return false;
        partial_.append(bytes);
        std::size_t start = 0;
        // Appending "ab" and then "c\r\nde" sends "abc" on the second call and keeps "de" for
        // later.
        for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
            std::size_t length = end - start;
            // Without the length test an empty line would look at the byte before its own start,
            // which for the first line is outside the string.
            if (length > 0 && partial_[end - 1] == '\r')
                --length;
            sink_({installation_, name_, ++lines_, partial_.substr(start, length)});
        }
        partial_.erase(0, start);
        return true;
    }

  private:
    std::unique_ptr<AppendTarget> file_;
    ProtocolLineSink sink_;
    int installation_;
    std::string name_;
    std::uint64_t lines_;
    std::string partial_;  // bytes of a line whose end has not been appended yet
};

}  // namespace

AppendOpener ProtocolCopyOpener(fs::path dataRoot, ProtocolLineSink sink, AppendOpener open) {
    return [dataRoot = std::move(dataRoot), sink = std::move(sink),
            open = std::move(open)](const fs::path& path) -> std::unique_ptr<AppendTarget> {
        auto file = open(path);
        if (!file)
            return nullptr;
        // The count is taken before the first append through this target: with 12 lines in the
        // file, the next whole line is number 13.
        return std::make_unique<CopyingProtocol>(std::move(file), sink, ProtocolInstallation(path),
                                                 ProtocolCopyName(dataRoot, path), CountLines(path));
    };
}

}  // namespace kalvent
