#pragma once

#include "core/Clock.h"

namespace kalvent {

// The local time `seconds` before `t`, across midnight, month and year ends. A change of the
// clock (summer time) in between is not undone: the result can be off by that change, which is
// harmless for the few seconds to minutes this is used for.
LocalTime SecondsBefore(const LocalTime& t, long long seconds);

}  // namespace kalvent
