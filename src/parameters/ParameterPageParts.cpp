/*
 * Holds the decisions the parameter pages make around a transfer: which installation is chosen,
 * whether a button may act, and whether the controller answered in time. A button passes
 * permission, controller mode and question in turn, and the first failure ends it. A transfer is
 * timed by TransferWatch, which has to be polled with the current time, since nothing here runs on
 * its own.
 */
#include "parameters/ParameterPageParts.h"

#include "link/DispatchParameterRequest.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterPageRules.h"
#include "parameters/ParameterStore.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/SystemTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

constexpr int kNotConfigured = 24;

std::optional<SystemText> Question(ParameterButton button) {
    switch (button) {
        case ParameterButton::Initialise:
            return SystemText::InitialiseParametersQuestion;
        case ParameterButton::Load:
            return SystemText::LoadParametersQuestion;
        case ParameterButton::Save:
            return SystemText::SaveParametersQuestion;
        case ParameterButton::Send:
            return SystemText::SendParametersQuestion;
        case ParameterButton::Fetch:
            return SystemText::FetchParametersQuestion;
        case ParameterButton::Apply:
            break;
    }
    return std::nullopt;
}

}  // namespace

void InstallationChoice::Fill(const Context& ctx) {
    entries_.clear();
    installations_.clear();
    for (int i = 0; i < kInstallations; ++i) {
        const int kind = ctx.table.InstallationKind(i);
        // Kind 24 must be dropped before ModelOfKind, which would count it as a Toka 4700. Skipped
        // installations are why installations_ maps an entry to its index.
        if (kind < 0 || kind >= kNotConfigured || ModelOfKind(kind) != model_)
            continue;
        const int n = i + 1;
        entries_.push_back(FormatText(n < 10 ? u"%3d   " : u"%2d   ", n) +
                           ctx.texts.Get(InstallationTypeText(kind)));
        installations_.push_back(i);
    }
    // Select changes nothing on an empty list, so without this reset the old entry number would
    // outlive its list.
    selected_ = -1;
    Select(0);
}

bool InstallationChoice::Select(int entry) {
    if (entry < 0 || entry >= static_cast<int>(installations_.size()))
        return false;
    selected_ = entry;
    current_ = installations_[static_cast<std::size_t>(entry)];
    return true;
}

bool ButtonGate::Permitted(int level, bool ownCaption) const {
    if (ctx_.linkControl.userLevel.load() >= level)
        return true;
    std::u16string caption = ownCaption ? ctx_.texts.Get(SystemText::RefusalCaption) : u"";
    ctx_.op.ShowMessage(caption, ctx_.texts.Get(MainText::NoPermission), MessageIcon::None);
    return false;
}

// True means refused, the opposite sense of Permitted and Confirmed.
bool ButtonGate::ModeRefused(int i, ParameterSet set) const {
    if (!ParameterWriteRefused(set, ctx_.Record(i).status.Load().operatingMode))
        return false;
    ctx_.op.ShowMessage(ctx_.texts.Get(SystemText::RefusalCaption),
                        ctx_.texts.Get(MainText::ParameterEntryOrAutomatic), MessageIcon::None);
    return true;
}

bool ButtonGate::Confirmed(ParameterButton button) const {
    const std::optional<SystemText> question = Question(button);
    if (!question)
        return true;
    return ctx_.op.AskYesNo(ctx_.texts.Get(SystemText::QuestionCaption), ctx_.texts.Get(*question));
}

// Permission comes first, so a user below the level is not asked the question. The mode matters
// for Send alone.
bool ButtonGate::Passes(ParameterButton button, int level, int i, ParameterSet set) const {
    if (!Permitted(level, button != ParameterButton::Initialise))
        return false;
    if (button == ParameterButton::Send && ModeRefused(i, set))
        return false;
    return Confirmed(button);
}

// Only one transfer is watched; a new start replaces one still waiting.
void TransferWatch::Start(int installation, ParameterSet set, long long nowMillis) {
    waiting_ = Waiting_{installation, set, nowMillis};
}

bool TransferWatch::Arrived(int installation, ParameterSet set) {
    if (!waiting_ || waiting_->installation != installation || waiting_->set != set)
        return false;
    waiting_.reset();
    return true;
}

std::optional<int> TransferWatch::Overdue(Context& ctx, long long nowMillis) {
    // Exactly 10000 ms already counts as overdue.
    if (!waiting_ || nowMillis - waiting_->since < kAnswerMillis)
        return std::nullopt;
    // The watch does not note the direction, so both bits of the set are withdrawn. Clearing them
    // with fetch_and leaves the other request bits as they are.
    const auto bits = static_cast<std::uint8_t>(WriteBit(waiting_->set) | ReadBit(waiting_->set));
    ctx.Record(waiting_->installation).parameterRequest.fetch_and(static_cast<std::uint8_t>(~bits));
    // Copied out first, because the reset destroys the value it is read from.
    const int installation = waiting_->installation;
    waiting_.reset();
    return installation;
}

std::u16string NoAnswerText(const TextStore& texts, int installation) {
    return FormatText(texts.Get(ErrorText::NoAnswer), installation + 1);
}

}  // namespace kalvent
