#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "alarms/AlarmRule.h"

namespace kalvent {

// A line longer than this is no rule a person wrote.
inline constexpr std::size_t kMaxRuleLineBytes = 200;

// The rules file: one rule a line, "KIND key=value ...", blanks or tabs between, "#" starts a
// comment (the default file's comments say every key). A bad line (an unknown kind or key, a
// number missing, negative or out of range, a line too long, a rule that repeats an earlier
// one) is named in errors ("line N: why") and left out; the others count, so one typing error
// does not switch every alarm off.
struct AlarmRules {
    std::vector<AlarmRule> rules;
    std::vector<std::string> errors;
};

AlarmRules ParseAlarmRules(std::string_view text);

}  // namespace kalvent
