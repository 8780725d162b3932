#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/StatusRecord.h"
#include "texts/TextStore.h"

namespace kalvent {

// The lines of a batch protocol as the recorder writes them, without their line ends. All text is
// 8-bit (ISO 8859-1): a UTF-16 text keeps the low 8 bits of each unit.

// value / divisor rounded half away from zero, in the controller's integer way.
int RoundedQuotient(int value, int divisor);
// value / divisor truncated toward zero.
int TruncatedQuotient(int value, int divisor);

// The low 8 bits of each unit, at most maxChars of them. A unit that would become a control
// byte (a line end, a tab, NUL) becomes a blank: a text from the language file or a program store
// must never split a protocol line or shift its columns.
std::string ProtocolText(std::u16string_view text, std::size_t maxChars);
// The same for 8-bit text (program names read from a program store).
std::string ProtocolBytes(std::string_view bytes, std::size_t maxChars);

// A TxtDiag1 title text as a line: at most 250 characters, "%" and the character after it
// become one tab.
std::string TitleLine(std::u16string_view text);

inline constexpr std::size_t kProgramNameLength = 25;
inline constexpr std::size_t kTypeNameLength = 50;
// "***" and 22 blanks: the name of a program the recorder cannot name.
std::string DefaultProgramName();

struct ProtocolHead {
    int installationNumber = 0;  // 1..24
    std::string typeName;        // the installation type's name, at most 50 characters
    int batchCounter = 0;
    LocalTime opened;
    int programNumber = 0;
    std::string programName;
    std::int32_t batchNumber = 0;
    std::int32_t productNumber = 0;
};

// Line 2: installation, type, batch counter, date, time, program number and name.
std::string HeadValuesLine(const ProtocolHead& head);
// Line 3: "Batch: <batchNumber>\tProd.: <productNumber>".
std::string HeadBatchLine(const ProtocolHead& head);

// Installation type index t (installationType - 1; negative when not configured).
// The step function name of the status (empty when the code lies outside the model's row).
std::string StepFunctionName(const TextStore& texts, int type, const StatusRecord& status);
// The 16 columns of one data line; minute is the line counter after incrementing.
std::string DataLine(const TextStore& texts, int type, int minute, const StatusRecord& status);

// Protocol file name "E<n>_DDMMYY_hhmmss.XLS".
std::string ProtocolFileName(int installationNumber, const LocalTime& time);

}  // namespace kalvent
