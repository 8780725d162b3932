#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/TextCodec.h"
#include "texts/TextFormat.h"

namespace kalvent {

// Every text an operator reads of an alarm: its name, the words of its value, the names of its
// states and why an acknowledgement or a shelving was refused. Texts with conversions are printf
// formats, as in the language file, which is to supply them all; until then the German defaults
// below are the only place they are spelt out.
enum class AlarmText : int {
    // What is wrong, one per kind of rule, in the order of AlarmKind.
    ChamberDeviation,
    CoreTargetMissed,
    Silence,
    BatchNotMet,
    InputActive,
    RecordAtRisk,
    // The value an alarm shows.
    ChamberValue,  // actual, set-point (degrees)
    CoreValue,     // actual, target (degrees)
    SilenceValue,  // seconds without an answer
    InputValue,    // input number (1 for E01)
    BatchHoldMissed,
    BatchPMissed,
    BatchNoData,
    ProtocolUnwritable,
    SpaceLow,
    BacklogOld,
    JournalUnwritable,
    // The states, in the order of AlarmState.
    StateNormal,
    StateActiveUnacknowledged,
    StateActiveAcknowledged,
    StateReturnedUnacknowledged,
    StateShelved,
    // Why a request was refused.
    RefusedUnknown,
    RefusedAcknowledged,
    RefusedShelved,
    RefusedAlreadyShelved,
    RefusedLevel,
    RefusedNoReason,
    RefusedShelveTime,
    RefusedTooLong,
    Count
};

inline constexpr std::size_t kAlarmTextCount = static_cast<std::size_t>(AlarmText::Count);

class AlarmTexts {
  public:
    // The German defaults.
    AlarmTexts();

    const std::u16string& Get(AlarmText text) const { return texts_[Index(text)]; }
    void Set(AlarmText text, std::u16string value) { texts_[Index(text)] = std::move(value); }

    // The text with its conversions applied, as UTF-8 (what the alarm list, its file and the
    // journal keep). A text whose conversions do not fit the arguments comes back unformatted.
    template <typename... Args>
    std::string Format(AlarmText text, const Args&... args) const {
        return ToUtf8(FormatText(Get(text), args...));
    }

  private:
    static std::size_t Index(AlarmText text) { return static_cast<std::size_t>(text); }

    std::array<std::u16string, kAlarmTextCount> texts_;
};

}  // namespace kalvent
