/*
 * Turns status records and head data into the tab-separated text lines of a batch protocol, and
 * builds the protocol's file name. DataLine scales the raw readings to whole units and looks up
 * the column texts; StepFunctionName supplies its last column. Stored texts pass through
 * ProtocolText, which cuts them and blanks control bytes, so the tabs in the format string stay
 * the only column breaks of a data line. Nothing here keeps state between calls or adds a line
 * end.
 */
#include "protocols/ProtocolFormat.h"

#include <algorithm>

#include <fmt/printf.h>

#include "core/ControllerProtocol.h"
#include "texts/StepAdvanceTexts.h"
#include "texts/StepFunctionTexts.h"

namespace kalvent {

namespace {

constexpr std::size_t kTitleLength = 250;
constexpr std::size_t kColumnTextLength = 17;
constexpr std::size_t kFunctionNameLength = 29;

char ProtocolChar(unsigned unit) {
    // The mask comes before the test, so a unit such as U+010A, whose low byte is a line feed,
    // also ends up as a blank.
    auto byte = static_cast<unsigned char>(unit & 0xFF);
    if (byte < 0x20 || byte == 0x7F)
        byte = ' ';
    return static_cast<char>(byte);
}

// How a step advances, from the low nibble of advanceFlags.
AdvanceText Advance(std::uint8_t advanceFlags) {
    // Bit 3 turns a rising condition into the falling one: 1 is core rising, 9 (1 + 8) core
    // falling. Values without a case, 0 and 8 among them, count as time dependent.
    switch (advanceFlags & 0x0F) {
        case 1:
            return AdvanceText::CoreRising;
        case 9:
            return AdvanceText::CoreFalling;
        case 2:
            return AdvanceText::ChamberRising;
        case 10:
            return AdvanceText::ChamberFalling;
        case 4:
            return AdvanceText::HumidityRising;
        case 12:
            return AdvanceText::HumidityFalling;
        default:
            return AdvanceText::TimeDependent;
    }
}

// The Delta-T / F-value mode, from bits 4..5 of advanceFlags.
AdvanceText DeltaMode(std::uint8_t advanceFlags) {
    switch ((advanceFlags >> 4) & 0x03) {
        case 1:
            return AdvanceText::DeltaT;
        case 2:
            return AdvanceText::FValue;
        default:
            return AdvanceText::NoDeltaMode;
    }
}

}  // namespace

int RoundedQuotient(int value, int divisor) {
    // Integer division drops the fraction, so half is added first, or subtracted for values from
    // -half down. With divisor 100, 2350 gives 2400 / 100 = 24, -49 gives 1 / 100 = 0 and -50
    // gives -100 / 100 = -1.
    const int half = divisor / 2;
    return (value >= -(half - 1) ? value + half : value - half) / divisor;
}

int TruncatedQuotient(int value, int divisor) {
    return value / divisor;
}

std::string ProtocolText(std::u16string_view text, std::size_t maxChars) {
    std::string out;
    const std::size_t n = std::min(text.size(), maxChars);
    out.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        out += ProtocolChar(text[k]);
    return out;
}

std::string ProtocolBytes(std::string_view bytes, std::size_t maxChars) {
    std::string out;
    const std::size_t n = std::min(bytes.size(), maxChars);
    out.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        out += ProtocolChar(static_cast<unsigned char>(bytes[k]));
    return out;
}

std::string TitleLine(std::u16string_view text) {
    // The limit counts characters of the source text, before any pair shrinks to a tab.
    text = text.substr(0, std::min(text.size(), kTitleLength));
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        // "%d" becomes one tab, while "%5d" leaves the d behind. A "%" at the very end still gives
        // its tab; the extra step of k then just ends the loop.
        if (text[k] == u'%') {
            out += '\t';
            ++k;  // the conversion character goes with it
        } else {
            out += ProtocolChar(text[k]);
        }
    }
    return out;
}

std::string DefaultProgramName() {
    return "***" + std::string(kProgramNameLength - 3, ' ');
}

std::string HeadValuesLine(const ProtocolHead& h) {
    const std::string date = fmt::sprintf("%02d.%02d.%04d", h.opened.day, h.opened.month, h.opened.year);
    const std::string time = fmt::sprintf("%02d:%02d:%02d", h.opened.hour, h.opened.minute, h.opened.second);
    return fmt::sprintf("%d\t%s\t%d\t%s\t%s\t%d\t%s", h.installationNumber, h.typeName, h.batchCounter, date,
                        time, h.programNumber, h.programName);
}

std::string HeadBatchLine(const ProtocolHead& h) {
    return fmt::sprintf("Batch: %d\tProd.: %d", h.batchNumber, h.productNumber);
}

std::string StepFunctionName(const TextStore& texts, int type, const StatusRecord& s) {
    const int f = s.stepFunction;
    std::u16string_view name;
    // Types come in blocks of eight with a table each, indexed from the start of the block: type
    // 18 uses index 2 of kToka2700Functions. A type or code outside these ranges leaves name
    // empty.
    if (type >= 0 && type <= 7) {
        if (f == 12 && (s.stepFlags & 0x01)) {
            name = texts.Get(Toka4700FunctionText::IntervalShower);
        } else if (f < 16) {
            name = FunctionRowText(texts, kToka4700Functions, type, f);
        }
    } else if (type >= 8 && type <= 15) {
        if (f < 16)
            name = FunctionRowText(texts, kToka4700KlimaFunctions, type - 8, f);
    } else if (type >= 16 && type <= 23) {
        if (f < 10)
            name = FunctionRowText(texts, kToka2700Functions, type - 16, f);
    }
    return ProtocolText(name, kFunctionNameLength);
}

std::string DataLine(const TextStore& texts, int type, int minute, const StatusRecord& s) {
    const bool alternate = AlternateChannels(s.controllerVariant);
    const auto& a = s.analogValue;
    // Measured temperatures are rounded but setpoints truncated, so 2350 shows as 24 when measured
    // and as 23 when set.
    const int chamber = RoundedQuotient(a[0], 100);
    const int chamberSet = TruncatedQuotient(s.chamberSetpoint, 100);
    // Adding 5 rounds a positive reading before the cap applies: 655 gives 660 / 10 = 66, while
    // 1012 gives 101 and is shown as 100.
    const int humidity = std::min(TruncatedQuotient(s.humidity + 5, 10), 100);
    const int humiditySet = TruncatedQuotient(s.humiditySetpoint, 10);
    // The controller variant decides which channel holds what: a[4] is the core reading normally,
    // but the catalyst reading with alternate channels.
    const int core = RoundedQuotient(alternate ? a[2] : a[4], 100);
    const int coreSet = TruncatedQuotient(s.coreSetpoint, 100);
    const int smoke1 = RoundedQuotient(a[6], 10);
    const int smoke2 = alternate ? RoundedQuotient(a[5], 10) : 0;
    const int catalyst = RoundedQuotient(alternate ? a[4] : a[7], 10);
    const std::string mode = ProtocolText(texts.Get(DeltaMode(s.advanceFlags)), kColumnTextLength);
    const std::string advance = ProtocolText(texts.Get(Advance(s.advanceFlags)), kColumnTextLength);
    // The order and the 15 tabs are relied on elsewhere: DataLineMinute accepts no other tab
    // count, and FahrenheitLine finds the temperatures by column index.
    return fmt::sprintf("%6d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%d\t%d\t%d\t%s\t%3d:%02d\t%s", minute,
                        int{s.stepNumber}, chamber, chamberSet, humidity, humiditySet, core, coreSet,
                        int{s.deltaT}, mode, smoke1, smoke2, catalyst, advance, int{s.stepHours},
                        int{s.stepMinutes}, StepFunctionName(texts, type, s));
}

std::string ProtocolFileName(int n, const LocalTime& t) {
    return fmt::sprintf("E%d_%02d%02d%02d_%02d%02d%02d.XLS", n, t.day, t.month, t.year % 100, t.hour,
                        t.minute, t.second);
}

}  // namespace kalvent
