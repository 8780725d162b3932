#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvent {

// One journal record as a flat JSON object: keys in the order they were added, values strings or
// integers. Names from the language file and file names may hold quotes, control characters,
// non-ASCII text or bytes that are no UTF-8 at all; the text is always valid JSON in UTF-8
// (stray bytes become U+FFFD).
class JsonLine {
  public:
    JsonLine& Add(std::string_view key, std::string_view value);
    JsonLine& Add(std::string_view key, long long value);
    // "{...}" without a line end.
    std::string Text() const { return text_ + "}"; }
    bool Empty() const { return text_.size() <= 1; }

  private:
    void Key(std::string_view key);
    std::string text_ = "{";
};

void AppendJsonString(std::string& out, std::string_view utf8);

// A flat object read back: every value as text (strings unescaped, numbers as written).
using JsonFields = std::vector<std::pair<std::string, std::string>>;

// False for anything but one flat object of string, number, true/false/null values.
bool ParseJsonLine(std::string_view text, JsonFields& out);
// The value of a key, or null.
const std::string* FindField(const JsonFields& fields, std::string_view key);

}  // namespace kalvent
