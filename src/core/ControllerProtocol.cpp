/*
 * Gives the block groups of a whole-memory transfer for a controller variant and adds them up.
 * Variants 2 and 6 move 10 + 81 + 405 + 20 = 516 blocks, the Toka 2700 moves 4 + 90 = 94, and the
 * others stop before the names at 496.
 */
#include "core/ControllerProtocol.h"

#include <array>
#include <numeric>

namespace kalvent {

namespace {
constexpr std::array<int, 4> kLargeGroups{kBlocks4700.headers, kBlocks4700.stepOrder, kBlocks4700.stepSlots,
                                          kBlocks4700.names};
constexpr std::array<int, 2> kSmallGroups{kBlocks2700.headers, kBlocks2700.steps};
// Without names the last group of the 4700 family is left out.
constexpr std::size_t kLargeGroupsWithoutNames = kLargeGroups.size() - 1;
}  // namespace

// The spans point into constant arrays that live as long as the program, so callers may keep them.
std::span<const int> TransferGroups(int variant) {
    if (IsToka2700(variant))
        return kSmallGroups;
    return std::span(kLargeGroups)
        .first(KeepsProgramNames(variant) ? kLargeGroups.size() : kLargeGroupsWithoutNames);
}

int TransferBlocks(int variant) {
    const auto groups = TransferGroups(variant);
    return std::accumulate(groups.begin(), groups.end(), 0);
}

}  // namespace kalvent
