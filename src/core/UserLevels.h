#pragma once

namespace kalvent {

// Actions that change a controller, a parameter set, a program in a controller, the plant table,
// the link or what every printed page says need this user level (LinkControl::userLevel).
inline constexpr int kChangeLevel = 3;

}  // namespace kalvent
