/*
 * Finds the one block of lines in which two versions of a text differ and packs it into a journal
 * event. Equal lines are counted off from the front, then from the back, and what remains on
 * either side is joined again. The line lists are views into the caller's texts, which must
 * outlive them.
 */
#include "alarms/AlarmRulesChange.h"

#include <cstddef>
#include <vector>

namespace kalvent {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string Joined(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t k = from; k < to; ++k)
        text += (k > from ? "\n" : "") + std::string(lines[k]);
    return text;
}

}  // namespace

std::optional<JournalEvent> AlarmRulesChangeEvent(std::string_view before, std::string_view after,
                                                  const std::string& level) {
    if (before == after)
        return std::nullopt;
    const std::vector<std::string_view> old = Lines(before);
    const std::vector<std::string_view> now = Lines(after);
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    std::size_t tail = 0;
    // Subtracting head keeps a line from being counted at both ends. With old lines a, a and new
    // line a, head is 1 and tail stays 0, so "old" is the second a and "new" is empty.
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    JournalEvent e("alarm rules changed", 0, level);
    e.Set("file", "CFG/Alarme.txt")
        .Set("line", static_cast<long long>(head + 1))
        .Set("old", Joined(old, head, old.size() - tail))
        .Set("new", Joined(now, head, now.size() - tail));
    return e;
}

}  // namespace kalvent
