#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "journal/JournalEvent.h"

namespace kalvent {

// The journal record of an edit of the rules file by a person: the first line that differs and
// the lines it replaced, old and new (the lines both texts share before and after are left out,
// so a changed delay is one line each, not the whole file twice). None when nothing changed.
std::optional<JournalEvent> AlarmRulesChangeEvent(std::string_view before, std::string_view after,
                                                  const std::string& level);

}  // namespace kalvent
