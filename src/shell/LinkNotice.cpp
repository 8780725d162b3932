/*
 * Words the notices about installations that have lost their connection.
 * SilentRunningInstallations collects the numbers that NoConnectionBanner then names, while
 * NoConnectionNote serves a single installation.
 */
#include "shell/LinkNotice.h"

#include "texts/ContextTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {
constexpr std::uint8_t kProgramRunning = 3;
}  // namespace

std::u16string NoConnectionNote(const TextStore& texts, const LinkFreshness::View& link) {
    if (!link.stale)
        return {};
    return FormatText(texts.Get(ContextText::NoConnectionSince), link.since.hour, link.since.minute,
                      link.since.second);
}

std::vector<int> SilentRunningInstallations(const Context& ctx) {
    std::vector<int> numbers;
    for (int i = 0; i < kInstallations; ++i) {
        const InstallationRecord& r = ctx.Record(i);
        // Being stale is not enough: the last status received must also show a running program.
        // Records count from 0, the numbers shown from 1.
        if (r.link.Load().stale && r.status.Load().programState == kProgramRunning)
            numbers.push_back(i + 1);
    }
    return numbers;
}

std::u16string NoConnectionBanner(const TextStore& texts, const std::vector<int>& numbers) {
    if (numbers.empty())
        return {};
    std::string list;
    // The separator goes before every number but the first: 3 and 7 give "3, 7".
    for (int n : numbers)
        list += (list.empty() ? "" : ", ") + std::to_string(n);
    return FormatText(texts.Get(ContextText::RunningWithoutConnection), list);
}

}  // namespace kalvent
