/*
 * Writes and reads journal records as flat JSON objects. On the way out, each added field goes
 * through Key and AppendJsonString into one growing text, which stays open until Text supplies the
 * closing brace. On the way in, ParseJsonLine runs a Reader over the text; it moves a single
 * position forward and gives up at the first thing that does not fit. Values come back as plain
 * text, so a number and a string with the same characters look alike to FindField.
 */
#include "journal/JsonLine.h"

#include "core/TextCodec.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace kalvent {

namespace {

// Length of the valid UTF-8 sequence at the start of s, 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    // Reads s[0] unchecked, so s must not be empty; AppendJsonString calls it only while text is
    // left.
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n;
    std::uint32_t min;
    if (b0 < 0x80)
        return 1;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 this gives 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    std::uint32_t cp = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF decodes to 0x2F, which is below 0x80. Surrogates
    // and values past U+10FFFF are not valid UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Recursive descent over one line. The position starts at 0 and is not rewound, so a Reader serves
// for one Object call.
class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}

    bool Object(JsonFields& out) {
        out.clear();
        Space();
        if (!Take('{'))
            return false;
        Space();
        if (Take('}'))
            return End();
        // Each round takes one key and value and then needs '}' or ','. After a comma a key must
        // follow, so {"a":1,} fails. Repeated keys are all kept in order, and on failure out still
        // holds the fields read so far.
        for (;;) {
            std::string key, value;
            Space();
            if (!String(key))
                return false;
            Space();
            if (!Take(':'))
                return false;
            Space();
            if (!Value(value))
                return false;
            out.emplace_back(std::move(key), std::move(value));
            Space();
            if (Take('}'))
                return End();
            if (!Take(','))
                return false;
        }
    }

  private:
    // Only white space may follow the closing brace; a second object on the same line makes the
    // parse fail.
    bool End() {
        Space();
        return at_ == s_.size();
    }
    void Space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r' || s_[at_] == '\n'))
            ++at_;
    }
    bool Take(char c) {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Value(std::string& out) {
        if (at_ < s_.size() && s_[at_] == '"')
            return String(out);
        const std::size_t from = at_;
        // A bare value is the run of these characters, kept as written and not converted. A nested
        // '{' or '[' gives an empty run and so fails. The cast matters because isalnum is
        // undefined for negative char values.
        while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '-' ||
                                   s_[at_] == '+' || s_[at_] == '.'))
            ++at_;
        out = std::string(s_.substr(from, at_ - from));
        return !out.empty();
    }
    bool Hex4(std::uint32_t& v) {
        // The position never passes the end, so the subtraction cannot wrap.
        if (s_.size() - at_ < 4)
            return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[at_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    bool String(std::string& out) {
        if (!Take('"'))
            return false;
        out.clear();
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"')
                return true;
            // JSON allows control characters in a string only in escaped form.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size())
                return false;
            const char e = s_[at_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t unit;
                    if (!Hex4(unit))
                        return false;
                    std::u16string units(1, static_cast<char16_t>(unit));
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        std::uint32_t low;
                        if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        units += static_cast<char16_t>(low);
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        return false;
                    }
                    out += ToUtf8(units);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

// Appends to out without clearing it, quotes included.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s[0]);
        const std::size_t n = Utf8Length(s);
        if (n == 0) {
            out += "\\ufffd";
            s.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out.append(s.substr(0, n));
        }
        s.remove_prefix(n);
    }
    out += '"';
}

void JsonLine::Key(std::string_view key) {
    // The text starts as "{", so a length above 1 means a field is already there and a comma is
    // due.
    if (text_.size() > 1)
        text_ += ',';
    AppendJsonString(text_, key);
    text_ += ':';
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(text_, value);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, long long value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

bool ParseJsonLine(std::string_view text, JsonFields& out) {
    return Reader(text).Object(out);
}

// Returns the first match when a key is repeated. The pointer goes into fields and holds only
// until that list is changed or destroyed.
const std::string* FindField(const JsonFields& fields, std::string_view key) {
    for (const auto& [k, v] : fields) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

}  // namespace kalvent
