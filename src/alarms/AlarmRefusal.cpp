/*
 * Finds the operator's message for a refusal in a table that pairs each reason with a text and the
 * one number put into it. That number is either the id of the alarm or a fixed limit, such as the
 * level required.
 */
#include "alarms/AlarmRefusal.h"

namespace kalvent {

namespace {

constexpr long long kMsPerHour = 60LL * 60 * 1000;
// The number in a refusal's text that is not the alarm's id.
constexpr int kNoNumber = 0;

struct RefusalText {
    AlarmRefusal refusal;
    AlarmText text;
    bool namesAlarm;  // the text's number is the alarm's id
    int number;
};

// The limits come from the constants themselves, so the messages follow when one changes: 28800000
// ms over 3600000 gives the 8 hours named for ShelvingTime.
constexpr RefusalText kRefusals[] = {
    {AlarmRefusal::UnknownAlarm, AlarmText::RefusedUnknown, true, kNoNumber},
    {AlarmRefusal::AlreadyAcknowledged, AlarmText::RefusedAcknowledged, true, kNoNumber},
    {AlarmRefusal::Shelved, AlarmText::RefusedShelved, true, kNoNumber},
    {AlarmRefusal::AlreadyShelved, AlarmText::RefusedAlreadyShelved, true, kNoNumber},
    {AlarmRefusal::LevelTooLowToAcknowledge, AlarmText::RefusedLevel, false, kAcknowledgeLevel},
    {AlarmRefusal::LevelTooLowToShelve, AlarmText::RefusedLevel, false, kShelveLevel},
    {AlarmRefusal::NoReason, AlarmText::RefusedNoReason, false, kNoNumber},
    {AlarmRefusal::ShelvingTime, AlarmText::RefusedShelveTime, false,
     static_cast<int>(kLongestShelvingMs / kMsPerHour)},
    {AlarmRefusal::TextTooLong, AlarmText::RefusedTooLong, false, kMaxNoteCharacters},
};

}  // namespace

std::string RefusalMessage(const AlarmTexts& texts, AlarmRefusal refusal, long long id) {
    for (const RefusalText& r : kRefusals) {
        if (r.refusal == refusal)
            return r.namesAlarm ? texts.Format(r.text, id) : texts.Format(r.text, r.number);
    }
    // A refusal without an entry in the table gives an empty message.
    return {};
}

}  // namespace kalvent
