#include "protocols/ProtocolView.h"

#include <algorithm>
#include <optional>

#include "protocols/ProtocolLine.h"

namespace kalvent {

namespace {

// Column 13 (Fort.) gets an extra tab only in protocols whose column title line has it.
constexpr int kWideTitleTabs = 12;

int ColumnTitleTabs(const std::vector<std::string>& head) {
    return head.size() >= kProtocolHeadLines ? CountTabs(head[kProtocolHeadLines - 1]) : 0;
}

}  // namespace

ProtocolSelection SelectProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options,
                                      std::size_t lineLimit) {
    ProtocolSelection out;
    const auto& lines = file.lines;
    const std::size_t headCount = std::min<std::size_t>(lines.size(), kProtocolHeadLines);
    out.head.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(headCount));

    const long long grid = std::max(options.grid, 1);
    std::vector<std::optional<long long>> minutes(lines.size());
    std::optional<long long> lastMinute;
    for (std::size_t k = headCount; k < lines.size(); ++k) {
        const bool complete = k + 1 < lines.size() || file.lastLineComplete;
        if (complete)
            minutes[k] = DataLineMinute(lines[k], lineLimit);
        if (minutes[k])
            lastMinute = minutes[k];
    }
    for (std::size_t k = headCount; k < lines.size(); ++k) {
        if (!minutes[k]) {
            out.body.push_back(lines[k]);
            out.bodyIsData.push_back(false);
            continue;
        }
        const long long m = *minutes[k];
        if ((m - 1) % grid != 0 && m != *lastMinute)
            continue;
        out.body.push_back(options.fahrenheit ? FahrenheitLine(lines[k]) : lines[k]);
        out.bodyIsData.push_back(true);
    }
    return out;
}

std::vector<std::string> ListDisplayLines(const ProtocolFileLines& file, const ProtocolViewOptions& options) {
    ProtocolSelection sel = SelectProtocolLines(file, options, kListLineLimit);
    const bool wide = ColumnTitleTabs(sel.head) > kWideTitleTabs;
    std::vector<std::string> out = sel.head;
    if (out.size() > 0) {
        InsertTabs(out[0], 4, 1);
        InsertTabs(out[0], 3, 1);
        InsertTabs(out[0], 1, 2);
        InsertTabs(out[0], 0, 1);
    }
    if (out.size() > 1) {
        InsertTabs(out[1], 5, 1);
        InsertTabs(out[1], 4, 1);
        InsertTabs(out[1], 1, 1);
    }
    if (out.size() > 4)
        InsertTabs(out[4], wide ? 13 : 10, 1);
    for (std::size_t k = 0; k < sel.body.size(); ++k) {
        if (sel.bodyIsData[k] && wide)
            InsertTabs(sel.body[k], 13, 1);
        out.push_back(std::move(sel.body[k]));
    }
    return out;
}

PrintProtocolText PrintProtocolLines(const ProtocolFileLines& file, const ProtocolViewOptions& options) {
    ProtocolSelection sel = SelectProtocolLines(file, options, kPrintLineLimit);
    PrintProtocolText out;
    out.head = sel.head;
    out.headBlock = sel.head;
    auto& h = out.headBlock;
    if (h.size() > 0) {
        InsertTabs(h[0], 5, 1);
        InsertTabs(h[0], 4, 1);
        InsertTabs(h[0], 3, 1);
        InsertTabs(h[0], 1, 3);
    }
    if (h.size() > 1)
        InsertTabs(h[1], 5, 1);
    if (h.size() > 4)
        InsertTabs(h[4], ColumnTitleTabs(sel.head) > kWideTitleTabs ? 13 : 10, 1);
    out.body = std::move(sel.body);
    return out;
}

}  // namespace kalvent
