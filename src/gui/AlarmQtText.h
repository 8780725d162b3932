#pragma once

#include <QString>
#include <string>

#include "alarms/AlarmTexts.h"
#include "gui/QtText.h"

namespace kalvent {

// An alarm text as the widgets take it.
inline QString Tx(const AlarmTexts& texts, AlarmText text) {
    return ToQString(texts.Get(text));
}

// What the alarms keep in UTF-8 (values, notes, formatted texts) as the widgets take it.
inline QString FromAlarmText(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace kalvent
