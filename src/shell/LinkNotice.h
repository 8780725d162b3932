#pragma once

#include <string>
#include <vector>

#include "core/LinkFreshness.h"
#include "plant/Context.h"

namespace kalvent {

// What the main window tells of installations whose controller stopped answering.

// "keine Verbindung seit hh:mm:ss" for a stale installation, shown in place of the unit; empty
// while its values are live.
std::u16string NoConnectionNote(const TextStore& texts, const LinkFreshness::View& link);

// The installations (numbers 1..24) that are stale while their last status showed a program
// running: a batch goes on there that nobody sees.
std::vector<int> SilentRunningInstallations(const Context& ctx);

// The banner naming them; empty when there are none.
std::u16string NoConnectionBanner(const TextStore& texts, const std::vector<int>& numbers);

}  // namespace kalvent
