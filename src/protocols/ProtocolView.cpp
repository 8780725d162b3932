/*
 * Turns a protocol into the lines shown on the page or printed, thinned to the time grid. A
 * LinePass stands for one walk over the lines, from memory or from a file, and ListDisplay and
 * Select each run it twice: LastDataMinute finds the last data line's Minute, which the selector
 * needs before it can judge the first line. Both passes must see the same lines and use the same
 * line limit. The list then gets its tabs line by line in ListDisplayBuilder, while printing
 * collects a ProtocolSelection first and aligns only its head in PrintText.
 */
#include "protocols/ProtocolView.h"

#include <algorithm>
#include <optional>

#include "protocols/ProtocolLine.h"

namespace kalvent {

namespace {

// Column 13 (Fort.) gets an extra tab only in protocols whose column title line has it.
constexpr int kWideTitleTabs = 12;

// A head that is cut short counts as 0 tabs and so takes the narrow layout.
int ColumnTitleTabs(const std::vector<std::string>& head) {
    return head.size() >= kProtocolHeadLines ? CountTabs(head[kProtocolHeadLines - 1]) : 0;
}

// One pass over the lines of a protocol, from a file or from memory; false when reading failed.
using LinePass = std::function<bool(const ProtocolLineSink&)>;

// The pass holds a reference to file, which must outlive it.
LinePass PassOver(const ProtocolFileLines& file) {
    return [&file](const ProtocolLineSink& sink) {
        // Only the last line can lack its line end, so every other one is passed as complete.
        for (std::size_t k = 0; k < file.lines.size(); ++k)
            sink(file.lines[k], k + 1 < file.lines.size() || file.lastLineComplete);
        return true;
    };
}

// Runs a whole pass. When that fails, ok is false and the value may come from only part of the
// file, so callers check ok before a second pass.
std::optional<long long> LastMinuteOf(const LinePass& pass, std::size_t lineLimit, bool& ok) {
    LastDataMinute last(lineLimit);
    ok = pass([&last](std::string_view line, bool complete) { last.Take(line, complete); });
    return last.Value();
}

bool ListDisplay(const LinePass& pass, const ProtocolViewOptions& options,
                 const ListDisplayBuilder::Emit& emit) {
    bool ok = false;
    ListDisplayBuilder builder(options, LastMinuteOf(pass, kListLineLimit, ok));
    return ok && pass([&](std::string_view line, bool complete) { builder.Take(line, complete, emit); });
}

bool Select(const LinePass& pass, const ProtocolViewOptions& options, std::size_t lineLimit,
            ProtocolSelection& out) {
    bool ok = false;
    ProtocolLineSelector selector(options, lineLimit, LastMinuteOf(pass, lineLimit, ok));
    std::string shown;
    ok = ok && pass([&](std::string_view line, bool complete) {
             // The selector may convert the line in place, so it works on a copy. Head lines are
             // kept by the selector and fetched after the pass, hidden ones are dropped.
             shown.assign(line);
             const auto role = selector.Take(shown, complete);
             if (role == ProtocolLineSelector::Role::Data || role == ProtocolLineSelector::Role::Other) {
                 out.body.push_back(shown);
                 out.bodyIsData.push_back(role == ProtocolLineSelector::Role::Data);
             }
         });
    out.head = selector.Head();
    return ok;
}

PrintProtocolText PrintText(ProtocolSelection sel) {
    PrintProtocolText out;
    out.head = sel.head;
    out.headBlock = sel.head;
    auto& h = out.headBlock;
    if (h.size() > 0) {
        // Works from the highest column down, so that added tabs do not shift the columns still to
        // be handled.
        InsertTabs(h[0], 5, 1);
        InsertTabs(h[0], 4, 1);
        InsertTabs(h[0], 3, 1);
        InsertTabs(h[0], 1, 3);
    }
    if (h.size() > 1)
        InsertTabs(h[1], 5, 1);
    if (h.size() > 4)
        InsertTabs(h[4], ColumnTitleTabs(sel.head) > kWideTitleTabs ? 13 : 10, 1);
    out.dataLines = static_cast<std::size_t>(std::count(sel.bodyIsData.begin(), sel.bodyIsData.end(), true));
    out.body = std::move(sel.body);
    return out;
}

}  // namespace

// A file of exactly the limit still passes.
bool ProtocolTooLarge(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > kMaxShownProtocolBytes;
}

void LastDataMinute::Take(std::string_view line, bool complete) {
    // The first five lines count as head whatever they hold, just as in
    // ProtocolLineSelector::Take. The two must agree, or the passes would disagree on where the
    // data begins.
    if (seen_ < kProtocolHeadLines) {
        ++seen_;
        return;
    }
    if (!complete)
        return;
    if (const auto minute = DataLineMinute(line, lineLimit_))
        last_ = minute;
}

ProtocolLineSelector::ProtocolLineSelector(const ProtocolViewOptions& options, std::size_t lineLimit,
                                           std::optional<long long> lastMinute)
    : options_(options), lineLimit_(lineLimit), lastMinute_(lastMinute) {}

// The head is stored before anything is altered, so Head() stays as read. A line without its line
// end is Other even if it looks like data, and is therefore shown but not converted.
ProtocolLineSelector::Role ProtocolLineSelector::Take(std::string& line, bool complete) {
    if (head_.size() < kProtocolHeadLines) {
        head_.push_back(line);
        return Role::Head;
    }
    const std::optional<long long> minute = complete ? DataLineMinute(line, lineLimit_) : std::nullopt;
    if (!minute)
        return Role::Other;
    // A grid of 0 or less would break the remainder below and is taken as 1, which shows every
    // data line.
    const long long grid = std::max(options_.grid, 1);
    // With grid 5 the Minutes 1, 6 and 11 are shown. If the last data line has Minute 13, it is
    // shown too, though 12 % 5 is 2.
    if ((*minute - 1) % grid != 0 && minute != lastMinute_)
        return Role::Hidden;
    if (options_.fahrenheit)
        line = FahrenheitLine(line);
    return Role::Data;
}

ProtocolSelection SelectProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options,
                                      std::size_t lineLimit) {
    ProtocolSelection out;
    Select(PassOver(file), options, lineLimit, out);
    return out;
}

ListDisplayBuilder::ListDisplayBuilder(const ProtocolViewOptions& options,
                                       std::optional<long long> lastMinute)
    : selector_(options, kListLineLimit, lastMinute) {}

void ListDisplayBuilder::Take(std::string_view line, bool complete, const Emit& emit) {
    line_.assign(line);
    // Must be read before Take, which appends a head line and so changes the size.
    const std::size_t headIndex = selector_.Head().size();
    switch (selector_.Take(line_, complete)) {
        case ProtocolLineSelector::Role::Head:
            if (headIndex == 0) {
                InsertTabs(line_, 4, 1);
                InsertTabs(line_, 3, 1);
                InsertTabs(line_, 1, 2);
                InsertTabs(line_, 0, 1);
            } else if (headIndex == 1) {
                InsertTabs(line_, 5, 1);
                InsertTabs(line_, 4, 1);
                InsertTabs(line_, 1, 1);
            } else if (headIndex == kProtocolHeadLines - 1) {
                // Counts the tabs of the line as read: 13 make the titles wide, 12 do not. The
                // title line comes before the data lines, so the flag is set when they need it.
                wideTitles_ = CountTabs(line) > kWideTitleTabs;
                InsertTabs(line_, wideTitles_ ? 13 : 10, 1);
            }
            break;
        case ProtocolLineSelector::Role::Data:
            if (wideTitles_)
                InsertTabs(line_, 13, 1);
            break;
        case ProtocolLineSelector::Role::Other:
            break;
        case ProtocolLineSelector::Role::Hidden:
            return;
    }
    // The receiver gets a reference to a buffer that the next Take overwrites, so it must copy
    // what it wants to keep.
    emit(line_);
}

bool ListProtocolFile(const std::filesystem::path& path, const ProtocolViewOptions& options,
                      const ListDisplayBuilder::Emit& emit) {
    ProtocolFileReader reader;
    // The lambda is called once for each pass, so ForEachLine has to start again at the first line
    // every time.
    return reader.Open(path) &&
           ListDisplay([&reader](const ProtocolLineSink& sink) { return reader.ForEachLine(sink); }, options,
                       emit);
}

std::vector<std::string> ListDisplayLines(const ProtocolFileLines& file, const ProtocolViewOptions& options) {
    std::vector<std::string> out;
    // The result can be ignored, because a pass over lines in memory does not fail.
    ListDisplay(PassOver(file), options, [&out](const std::string& shown) { out.push_back(shown); });
    return out;
}

PrintProtocolText PrintProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options) {
    return PrintText(SelectProtocolLines(file, options, kPrintLineLimit));
}

bool PrintProtocolFile(const std::filesystem::path& path, const ProtocolViewOptions& options,
                       PrintProtocolText& out) {
    ProtocolFileReader reader;
    ProtocolSelection sel;
    if (!reader.Open(path) ||
        !Select([&reader](const ProtocolLineSink& sink) { return reader.ForEachLine(sink); }, options,
                kPrintLineLimit, sel)) {
        return false;
    }
    // Set only after both passes have succeeded, so out is unchanged on false.
    out = PrintText(std::move(sel));
    return true;
}

}  // namespace kalvent
