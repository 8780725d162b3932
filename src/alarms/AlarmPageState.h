#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alarms/Alarm.h"
#include "alarms/AlarmList.h"
#include "alarms/AlarmRequest.h"
#include "alarms/AlarmTexts.h"

namespace kalvent {

// The columns of the alarm page's list, left to right.
enum class AlarmColumn { Time, Installation, Priority, Text, Value, State, Acknowledged, Note, Count };
inline constexpr std::size_t kAlarmColumns = static_cast<std::size_t>(AlarmColumn::Count);

// One line of the list: the alarm and its cells as the operator reads them (UTF-8).
struct AlarmPageRow {
    long long id = 0;
    int priority = 0;
    AlarmState state = AlarmState::Normal;
    std::array<std::string, kAlarmColumns> cells;

    const std::string& Cell(AlarmColumn column) const { return cells[static_cast<std::size_t>(column)]; }
    bool operator==(const AlarmPageRow&) const = default;
};

// Whether a button of the page may be clicked for the selected alarm at the user level, and when
// not, why (the message the alarms would refuse a click with, for the button's tool tip; empty
// while nothing is selected).
struct AlarmOffer {
    bool enabled = false;
    std::string why;
};

// The rules of the alarm page. The list is in the order an operator works through it: what is
// active and not yet acknowledged, then what is acknowledged but still active, then what has
// returned and waits for its acknowledgement, and shelved alarms last; within each the higher
// priority first, then the newest. The selection is held by the alarm's id, so a refresh that
// moves the rows keeps it on the same alarm. The alarms themselves judge every request; the
// offers only spare the operator a click that would be refused.
class AlarmPageState {
  public:
    explicit AlarmPageState(const AlarmTexts& texts) : texts_(texts) {}

    // Takes the listed alarms; false when the list reads as before (nothing to redraw).
    bool Take(const std::vector<Alarm>& alarms);
    const std::vector<AlarmPageRow>& Rows() const { return rows_; }

    // row -1 (or out of the list) selects nothing.
    void Select(int row);
    // The row of the selected alarm; -1 when none is selected or it has left the list.
    int SelectedRow() const;

    AlarmOffer AcknowledgeOffer(int level) const;
    AlarmOffer ShelveOffer(int level) const;

    // The selected alarm; none while none is selected or it has left the list.
    std::optional<long long> SelectedId() const;

    // The message for a refused request about the selected alarm.
    std::string Refusal(AlarmRefusal refusal) const;

  private:
    using WhyNot = std::optional<AlarmRefusal> (*)(const Alarm& alarm, int level);

    const Alarm* Selected() const;
    AlarmOffer Offer(WhyNot whyNot, int level) const;

    const AlarmTexts& texts_;
    std::vector<Alarm> alarms_;  // in the order of rows_
    std::vector<AlarmPageRow> rows_;
    std::optional<long long> selected_;
};

// What a click on the page's button for action asks about alarm id, with what the person added:
// the note, or the shelving's hours as typed and its reason. Hours the alarms would not take are
// asked for as no time, which they refuse with the message that says the allowed range.
AlarmRequest PageRequest(AlarmAction action, long long id, const AlarmActor& by, std::string_view hours,
                         std::string text);

// The head of a column of the list.
AlarmText HeadOf(AlarmColumn column);
// The cells of an alarm's row.
AlarmPageRow AlarmRowOf(const Alarm& alarm, const AlarmTexts& texts);

// The priority's name in the list ("1 hoch").
std::string PriorityText(const AlarmTexts& texts, int priority);

}  // namespace kalvent
