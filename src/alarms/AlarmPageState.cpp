/*
 * Turns the listed alarms into the sorted text rows of the alarm page and works out what may be
 * done with the selected one. Take sorts a copy of the alarms, renders each into cells and keeps
 * both vectors in the same order, so one row index serves for either. The selection is a
 * remembered id that is searched for again on each question, and both offers go through Offer with
 * their own refusal rule. PageRequest, HeadOf and the row functions hold no state.
 */
#include "alarms/AlarmPageState.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "alarms/AlarmRefusal.h"
#include "alarms/AlarmRule.h"
#include "alarms/AlarmTime.h"
#include "alarms/AlarmWords.h"
#include "core/TextCodec.h"

namespace kalvent {

namespace {

// The states in the order of the list: what asks most of the operator first.
constexpr AlarmState kListOrder[] = {AlarmState::ActiveUnacknowledged, AlarmState::ActiveAcknowledged,
                                     AlarmState::ReturnedUnacknowledged, AlarmState::Shelved};

// The position in kListOrder: 0 for ActiveUnacknowledged, 3 for Shelved. A state that is not in
// the array, such as Normal, gets 4 and so sorts behind the shelved ones.
std::ptrdiff_t Rank(AlarmState state) {
    return std::find(std::begin(kListOrder), std::end(kListOrder), state) - std::begin(kListOrder);
}

// Why the list would refuse the request; none when it would take it.
std::optional<AlarmRefusal> WhyNotAcknowledge(const Alarm& a, int level) {
    // The level is judged first, so a user below it reads about the level whatever state the alarm
    // is in.
    if (level < kAcknowledgeLevel)
        return AlarmRefusal::LevelTooLowToAcknowledge;
    if (a.state == AlarmState::Shelved)
        return AlarmRefusal::Shelved;
    if (a.state == AlarmState::ActiveAcknowledged)
        return AlarmRefusal::AlreadyAcknowledged;
    // What is left is unacknowledged, active or returned, and may be acknowledged.
    return std::nullopt;
}

std::optional<AlarmRefusal> WhyNotShelve(const Alarm& a, int level) {
    if (level < kShelveLevel)
        return AlarmRefusal::LevelTooLowToShelve;
    return a.state == AlarmState::Shelved ? std::optional(AlarmRefusal::AlreadyShelved) : std::nullopt;
}

// The strict order that the sort needs: an alarm never comes before itself. State decides first,
// then priority, where 1 is the highest and so the smaller number wins, then the id.
bool Before(const Alarm& a, const Alarm& b) {
    if (Rank(a.state) != Rank(b.state))
        return Rank(a.state) < Rank(b.state);
    if (a.priority != b.priority)
        return a.priority < b.priority;
    return a.id > b.id;  // ids grow with each raise, whatever the wall clock says
}

// Tells a user level such as "3" from a name such as "service". The empty test is needed because
// all_of is true for an empty string.
bool IsLevelNumber(const std::string& who) {
    return !who.empty() && std::all_of(who.begin(), who.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string AcknowledgedCell(const Alarm& a, const AlarmTexts& texts) {
    if (!a.acknowledgedAt)
        return {};
    const AlarmText text =
        IsLevelNumber(a.acknowledgedBy) ? AlarmText::AcknowledgedByLevel : AlarmText::AcknowledgedByService;
    return texts.Format(text, a.acknowledgedBy, WallText(*a.acknowledgedAt));
}

std::string TextCell(const Alarm& a, const AlarmTexts& texts) {
    const std::u16string& what = texts.Get(TextOf(a.kind));
    // A condition that came and went while the alarm was listed is one alarm with a count.
    if (a.raises > 1)
        return texts.Format(AlarmText::RaisedTimes, what, a.raises);
    return ToUtf8(what);
}

}  // namespace

// A priority outside 1..3 is shown as its bare number, which also keeps the index below within
// kNames: priority 1 reads entry 0, priority 3 entry 2.
std::string PriorityText(const AlarmTexts& texts, int priority) {
    constexpr AlarmText kNames[] = {AlarmText::PriorityHigh, AlarmText::PriorityMedium,
                                    AlarmText::PriorityLow};
    if (priority < kHighestPriority || priority > kLowestPriority)
        return std::to_string(priority);
    return ToUtf8(texts.Get(kNames[priority - kHighestPriority]));
}

AlarmPageRow AlarmRowOf(const Alarm& a, const AlarmTexts& texts) {
    AlarmPageRow row{a.id, a.priority, a.state, {}};
    auto cell = [&row](AlarmColumn column) -> std::string& {
        return row.cells[static_cast<std::size_t>(column)];
    };
    cell(AlarmColumn::Time) = WallText(a.raisedAt);
    cell(AlarmColumn::Installation) = a.source.installation == kWholePlant
                                          ? ToUtf8(texts.Get(AlarmText::WholePlant))
                                          : std::to_string(a.source.installation);
    cell(AlarmColumn::Priority) = PriorityText(texts, a.priority);
    cell(AlarmColumn::Text) = TextCell(a, texts);
    cell(AlarmColumn::Value) = a.value;
    const bool shelved = a.state == AlarmState::Shelved;
    cell(AlarmColumn::State) = shelved ? texts.Format(AlarmText::ShelvedUntil, WallText(a.shelvedUntil))
                                       : ToUtf8(texts.Get(TextOf(a.state)));
    cell(AlarmColumn::Acknowledged) = AcknowledgedCell(a, texts);
    // While shelved, why it is kept from the operator matters more than an older note.
    cell(AlarmColumn::Note) = shelved ? a.shelveReason : a.note;
    return row;
}

bool AlarmPageState::Take(const std::vector<Alarm>& alarms) {
    std::vector<Alarm> sorted = alarms;
    // Sorting works on a copy, so the caller's vector keeps its order by id.
    std::stable_sort(sorted.begin(), sorted.end(), Before);
    std::vector<AlarmPageRow> rows;
    rows.reserve(sorted.size());
    for (const Alarm& a : sorted)
        rows.push_back(AlarmRowOf(a, texts_));
    // The alarms are replaced even when the rows read the same, since an alarm can change in a
    // field that no cell shows. This also ends the life of any pointer that Selected gave out
    // before.
    alarms_ = std::move(sorted);
    if (rows == rows_)
        return false;
    rows_ = std::move(rows);
    return true;
}

void AlarmPageState::Select(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        selected_.reset();
        return;
    }
    selected_ = rows_[static_cast<std::size_t>(row)].id;
}

// An alarm that has left the list gives -1, but selected_ keeps its id; Refusal still needs it.
int AlarmPageState::SelectedRow() const {
    if (!selected_)
        return -1;
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [this](const AlarmPageRow& r) { return r.id == *selected_; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

const Alarm* AlarmPageState::Selected() const {
    const int row = SelectedRow();
    // The row found in rows_ indexes alarms_ directly, which holds only while Take fills both from
    // the same sorted vector.
    return row < 0 ? nullptr : &alarms_[static_cast<std::size_t>(row)];
}

std::string AlarmPageState::Refusal(AlarmRefusal refusal) const {
    const Alarm* alarm = Selected();
    // When the alarm has left the list in the meantime, the message still names the remembered id;
    // 0 stands in when nothing was selected.
    return RefusalMessage(texts_, refusal, alarm ? alarm->id : selected_.value_or(0));
}

// Nothing selected gives a disabled offer without a reason; a refusal gives a disabled one with
// its message.
AlarmOffer AlarmPageState::Offer(WhyNot whyNot, int level) const {
    const Alarm* alarm = Selected();
    if (!alarm)
        return {};
    const std::optional<AlarmRefusal> why = whyNot(*alarm, level);
    return why ? AlarmOffer{false, Refusal(*why)} : AlarmOffer{true, {}};
}

AlarmOffer AlarmPageState::AcknowledgeOffer(int level) const {
    return Offer(WhyNotAcknowledge, level);
}

AlarmOffer AlarmPageState::ShelveOffer(int level) const {
    return Offer(WhyNotShelve, level);
}

std::optional<long long> AlarmPageState::SelectedId() const {
    const Alarm* alarm = Selected();
    return alarm ? std::optional(alarm->id) : std::nullopt;
}

AlarmRequest PageRequest(AlarmAction action, long long id, const AlarmActor& by, std::string_view hours,
                         std::string text) {
    // "1,5" becomes 5400000 ms. The hours are read only for a shelving; an acknowledgement carries
    // 0.
    const long long ms = action == AlarmAction::Shelve ? ShelvingHours(hours).value_or(0) : 0;
    return AlarmRequest{action, id, by, std::move(text), ms};
}

// Counts on from ColumnTime, so the column heads in AlarmText must follow each other in the order
// of AlarmColumn. A column added to one belongs at the same place in the other.
AlarmText HeadOf(AlarmColumn column) {
    return static_cast<AlarmText>(static_cast<int>(AlarmText::ColumnTime) + static_cast<int>(column));
}

}  // namespace kalvent
