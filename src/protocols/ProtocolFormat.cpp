#include "protocols/ProtocolFormat.h"

#include <algorithm>

#include <fmt/printf.h>

#include "core/ControllerProtocol.h"

namespace kalvent {

namespace {

constexpr std::size_t kTitleLength = 250;
constexpr std::size_t kColumnTextLength = 17;
constexpr std::size_t kFunctionNameLength = 29;

char ProtocolChar(unsigned unit) {
    auto byte = static_cast<unsigned char>(unit & 0xFF);
    if (byte < 0x20 || byte == 0x7F)
        byte = ' ';
    return static_cast<char>(byte);
}

// TxtTK4Frt entry of the step advance condition (low nibble of advanceFlags).
int AdvanceEntry(std::uint8_t advanceFlags) {
    switch (advanceFlags & 0x0F) {
        case 1:
            return 1;
        case 9:
            return 2;
        case 2:
            return 3;
        case 10:
            return 4;
        case 4:
            return 5;
        case 12:
            return 6;
        default:
            return 0;
    }
}

// TxtTK4Frt entry of the Delta-T / F-value mode (bits 4..5 of advanceFlags).
int ModeEntry(std::uint8_t advanceFlags) {
    switch ((advanceFlags >> 4) & 0x03) {
        case 1:
            return 11;
        case 2:
            return 12;
        default:
            return 10;
    }
}

}  // namespace

int RoundedQuotient(int value, int divisor) {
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
    text = text.substr(0, std::min(text.size(), kTitleLength));
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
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
    if (type >= 0 && type <= 7) {
        if (f == 12 && (s.stepFlags & 0x01)) {
            name = texts.Get(Section::TxtTK4Fkt, 130);
        } else if (f < 16) {
            name = texts.Get(Section::TxtTK4Fkt, type * 16 + f);
        }
    } else if (type >= 8 && type <= 15) {
        if (f < 16)
            name = texts.Get(Section::TxtTKKFkt, (type - 8) * 16 + f);
    } else if (type >= 16 && type <= 23) {
        if (f < 10)
            name = texts.Get(Section::TxtTK2Fkt, (type - 16) * 10 + f);
    }
    return ProtocolText(name, kFunctionNameLength);
}

std::string DataLine(const TextStore& texts, int type, int minute, const StatusRecord& s) {
    const bool alternate = AlternateChannels(s.controllerVariant);
    const auto& a = s.analogValue;
    const int chamber = RoundedQuotient(a[0], 100);
    const int chamberSet = TruncatedQuotient(s.chamberSetpoint, 100);
    const int humidity = std::min(TruncatedQuotient(s.humidity + 5, 10), 100);
    const int humiditySet = TruncatedQuotient(s.humiditySetpoint, 10);
    const int core = RoundedQuotient(alternate ? a[2] : a[4], 100);
    const int coreSet = TruncatedQuotient(s.coreSetpoint, 100);
    const int smoke1 = RoundedQuotient(a[6], 10);
    const int smoke2 = alternate ? RoundedQuotient(a[5], 10) : 0;
    const int catalyst = RoundedQuotient(alternate ? a[4] : a[7], 10);
    const std::string mode =
        ProtocolText(texts.Get(Section::TxtTK4Frt, ModeEntry(s.advanceFlags)), kColumnTextLength);
    const std::string advance =
        ProtocolText(texts.Get(Section::TxtTK4Frt, AdvanceEntry(s.advanceFlags)), kColumnTextLength);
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
