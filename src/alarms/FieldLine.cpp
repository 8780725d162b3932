/*
 * Writes fields into one tab-separated line and takes such a line apart again, both by the same
 * escape table. Since JoinFields escapes tabs inside fields, SplitFields can take every bare tab
 * as a separator. An empty list does not survive the round trip: its empty line splits into one
 * empty field.
 */
#include "alarms/FieldLine.h"

namespace kalvent {

namespace {

constexpr char kEscape = '\\';

struct Escaped {
    char raw;
    char written;
};
constexpr Escaped kEscapes[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

}  // namespace

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        // Compares addresses, not texts, so a later field equal to the first still gets its tab.
        if (&field != &fields.front())
            line += '\t';
        for (const char c : field) {
            char written = 0;
            for (const Escaped& e : kEscapes) {
                if (e.raw == c)
                    written = e.written;
            }
            if (written) {
                line += kEscape;
                line += written;
            } else {
                line += c;
            }
        }
    }
    return line;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields(1);
    for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        char raw = c;
        // An unknown pair, or a backslash at the very end, stays as it is.
        if (c == kEscape && k + 1 < line.size()) {
            for (const Escaped& e : kEscapes) {
                if (e.written == line[k + 1]) {
                    raw = e.raw;
                    // Steps over the second character, so an escaped backslash followed by t is
                    // not read again as a tab.
                    ++k;
                    break;
                }
            }
        }
        fields.back() += raw;
    }
    return fields;
}

}  // namespace kalvent
