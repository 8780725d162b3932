/*
 * Fills an AlarmTexts object with its built-in German wording. The constructor copies a constant
 * table into the array that Get and Format read, one slot per AlarmText. Set can replace a slot
 * afterwards, and nothing goes back to the table after construction.
 */
#include "alarms/AlarmTexts.h"

#include <string_view>
#include <utility>

namespace kalvent {

namespace {

// Each row carries its own key, so the order of the rows is free, but an enumerator without a row
// would leave an empty text. The conversions must keep the order and types of the arguments that
// callers pass to Format. InputValue, for instance, takes one int, padded to two digits: 7 gives
// E07 and 12 gives E12.
constexpr std::pair<AlarmText, std::u16string_view> kGerman[] = {
    {AlarmText::ChamberDeviation, u"Kammertemperatur weicht ab"},
    {AlarmText::CoreTargetMissed, u"Kerntemperatur nicht erreicht"},
    {AlarmText::Silence, u"Keine Verbindung"},
    {AlarmText::BatchNotMet, u"Charge nicht erfüllt"},
    {AlarmText::InputActive, u"Eingang aktiv"},
    {AlarmText::RecordAtRisk, u"Aufzeichnung gefährdet"},
    {AlarmText::ChamberValue, u"%.1f °C (Soll %.1f °C)"},
    {AlarmText::CoreValue, u"%.1f °C (Ziel %.1f °C)"},
    {AlarmText::SilenceValue, u"seit %lld s keine Antwort"},
    {AlarmText::InputValue, u"E%02d"},
    {AlarmText::BatchHoldMissed, u"Charge %s: %d von %d min bei %.1f °C"},
    {AlarmText::BatchPMissed, u"Charge %s: P %.1f unter %.1f"},
    {AlarmText::BatchNoData, u"Charge %s: keine Messwerte"},
    {AlarmText::ProtocolUnwritable, u"Protokoll nicht schreibbar"},
    {AlarmText::SpaceLow, u"nur %lld MB frei"},
    {AlarmText::BacklogOld, u"Datenbank-Rückstand seit %lld min"},
    {AlarmText::JournalUnwritable, u"Journal nicht schreibbar"},
    {AlarmText::StateNormal, u"Normal"},
    {AlarmText::StateActiveUnacknowledged, u"Aktiv, nicht quittiert"},
    {AlarmText::StateActiveAcknowledged, u"Aktiv, quittiert"},
    {AlarmText::StateReturnedUnacknowledged, u"Gegangen, nicht quittiert"},
    {AlarmText::StateShelved, u"Zurückgestellt"},
    {AlarmText::RefusedUnknown, u"Alarm %lld steht nicht in der Liste."},
    {AlarmText::RefusedAcknowledged, u"Alarm %lld ist schon quittiert."},
    {AlarmText::RefusedShelved, u"Alarm %lld ist zurückgestellt."},
    {AlarmText::RefusedAlreadyShelved, u"Alarm %lld ist schon zurückgestellt."},
    {AlarmText::RefusedLevel, u"Dazu ist mindestens Benutzerstufe %d nötig."},
    {AlarmText::RefusedNoReason, u"Zum Zurückstellen ist ein Grund nötig."},
    {AlarmText::RefusedShelveTime, u"Zurückstellen geht für mehr als 0 und höchstens %d Stunden."},
    {AlarmText::RefusedTooLong, u"Der Text ist länger als %d Zeichen."},
};

}  // namespace

AlarmTexts::AlarmTexts() {
    // The table holds views of literals; the assignment gives each slot a string of its own, which
    // Set may then replace.
    for (const auto& [text, german] : kGerman)
        texts_[Index(text)] = german;
}

}  // namespace kalvent
