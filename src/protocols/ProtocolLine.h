#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kalvent {

// Rules for single lines of a protocol read for display.

inline constexpr int kProtocolHeadLines = 5;
inline constexpr int kDataColumns = 16;
// The list display reads lines of at most 299 characters, printing of at most 349, both counting
// the line end; a longer line is no data line.
inline constexpr std::size_t kListLineLimit = 298;
inline constexpr std::size_t kPrintLineLimit = 348;

// The "Minute" value of a data line: 16 tab-separated columns, the first an integer (blanks
// before it allowed), no control bytes other than tabs, at most limit characters. Anything else
// is not a data line and is shown as it stands.
std::optional<long long> DataLineMinute(std::string_view line, std::size_t limit);

// Converts the temperature columns of a data line to Fahrenheit ("%3.0f" of v * 1.8 + 32):
// Ka-Ist, Ke-Ist, RE1-Ist, RE2-Ist and Kat-Ist always, Ka-Soll, Ke-Soll and Delta-T when not 0.
std::string FahrenheitLine(std::string_view dataLine);

int CountTabs(std::string_view line);

// Inserts n tabs next to the k-th tab (k from 0) of the line, so that tab becomes n + 1 tabs;
// a line with fewer tabs stays as it is.
void InsertTabs(std::string& line, int k, int n);

}  // namespace kalvent
