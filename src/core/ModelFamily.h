#pragma once

#include <array>

namespace kalvent {

// The three controller models a plant runs, each with a program editor, parameter pages and
// program folder of its own. The values are those of the settings files and the page table.
enum class ModelFamily { Toka4700 = 1, Toka4700Klima = 2, Toka2700 = 3 };

inline constexpr std::array<ModelFamily, 3> kModelFamilies{ModelFamily::Toka4700, ModelFamily::Toka4700Klima,
                                                           ModelFamily::Toka2700};

}  // namespace kalvent
