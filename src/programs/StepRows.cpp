/*
 * Converts step records into the eleven text cells of a list row and reads edited rows back into
 * records. The Toka 4700 and Klima functions share one formatter and one parser, while the Toka
 * 2700 has its own pair for the packed eight-byte step. Selection cells hold texts from StepTexts,
 * and a parser recovers the code from the position of the text in that table. The option ranges
 * and advance codes of a formatter and its parser therefore have to match, and both directions
 * need the same texts and temperature unit.
 */
#include "programs/StepRows.h"

#include <algorithm>
#include <string_view>

#include "core/TextCodec.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

template <typename... Args>
std::u16string Printf(const char* format, const Args&... args) {
    return FormatText(FromLatin1(format), args...);
}

std::u16string Number(unsigned v) {
    return Printf("%d", v);
}
std::u16string Time(unsigned hours, unsigned minutes) {
    return Printf("%02d:%02d", hours, minutes);
}

// Leading digits as atoi reads them (blanks, a sign, digits); negative reads as 0.
unsigned LeadingNumber(std::u16string_view text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == u' ' || text[k] == u'\t'))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == u'+' || text[k] == u'-'))
        negative = text[k++] == u'-';
    unsigned v = 0;
    // Capping v after each digit keeps v * 10 from overflowing, however many digits follow. A text
    // without digits gives 0.
    for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9'; ++k)
        v = std::min(v * 10 + (text[k] - u'0'), 100000u);
    return negative ? 0 : v;
}

// Limited before the cast: 300 becomes 255, where the cast alone would give 44.
std::uint8_t LeadingByte(std::u16string_view text) {
    return static_cast<std::uint8_t>(std::min(LeadingNumber(text), 255u));
}

// Converted first, limited afterwards: 482 °F is 250 °C.
std::uint8_t InputTemp(std::u16string_view text, TemperatureUnit unit) {
    return static_cast<std::uint8_t>(
        std::min(ProgramFileCodec::FromInputTemp(LeadingNumber(text), unit), 255u));
}

// Hours left of the first ":", minutes right of it.
void ParseTime(std::u16string_view text, std::uint8_t& hours, std::uint8_t& minutes) {
    std::size_t colon = text.find(u':');
    // Without a colon, substr takes npos as "up to the end", so the whole text counts as hours:
    // "5" is 5 hours and 0 minutes.
    hours = LeadingByte(text.substr(0, colon));
    minutes = colon == std::u16string_view::npos ? 0 : LeadingByte(text.substr(colon + 1));
}

std::u16string_view TrimEnd(std::u16string_view s) {
    while (!s.empty() && s.back() == u' ')
        s.remove_suffix(1);
    return s;
}

// Position of the text among entries [first, first + count) of the table; 0 when none matches.
// Trailing blanks do not count: the tables pad their entries to 16 characters.
template <std::size_t N>
int Position(std::u16string_view text, const std::array<std::u16string, N>& table, int first, int count) {
    std::u16string_view wanted = TrimEnd(text);
    // The result is relative to first, and 0 also stands for no match, so an unknown text is read
    // as the first entry of its range. The caller must keep first + count within the table; of
    // equal entries the lowest wins.
    for (int k = 0; k < count; ++k) {
        if (TrimEnd(table[static_cast<std::size_t>(first + k)]) == wanted)
            return k;
    }
    return 0;
}

// An index means different things by layout: option 5 is an advance text in the large one and a
// humidity text in the small one. The texts passed in must belong to the model being converted.
const std::u16string& Option(const StepTexts& t, int k) {
    return t.options[static_cast<std::size_t>(k)];
}

std::u16string LargeAdvanceText(const StepTexts& t, int code) {
    // Counterpart of kAdvance in ParseLarge: code 0x9 shows option 2, and kAdvance[2] gives 0x9
    // back. An unlisted code shows option 0 and is stored as 0 once the row is parsed.
    switch (code & 0x0F) {
        case 0x1:
            return Option(t, 1);
        case 0x9:
            return Option(t, 2);
        case 0x2:
            return Option(t, 3);
        case 0xA:
            return Option(t, 4);
        case 0x4:
            return Option(t, 5);
        case 0xC:
            return Option(t, 6);
        default:
            return Option(t, 0);
    }
}

std::u16string LargeHumidityText(const StepTexts& t, std::uint8_t flags) {
    // Reading the byte as signed tests bits 6 and 7 together: 0x40..0x7F is 64 or more, 0x80..0xBF
    // is -65 or less. Both bits clear or both set end at option 7.
    auto v = static_cast<std::int8_t>(flags);
    if (v >= 64)
        return Option(t, 8);
    if (v <= -65)
        return Option(t, 9);
    return Option(t, 7);
}

std::u16string DeltaText(const StepTexts& t, std::uint8_t flags, int first) {
    // Mode 3 has no text of its own and shows the first entry, as mode 0 does.
    int mode = (flags >> 4) & 0x03;
    return Option(t, first + (mode == 1 || mode == 2 ? mode : 0));
}

StepRow FormatLarge(const StepSlot& s, int n, const StepTexts& t, TemperatureUnit unit, bool klima) {
    // Outside Klima, function 11 keeps minutes in the core and delta fields, so these must bypass
    // the temperature conversion.
    bool partialTimes = !klima && s.function == 11;
    StepRow row;
    row[0] = Printf("%d", n);
    row[1] = Number(ProgramFileCodec::ToDisplayTemp(s.chamberTemp, unit));
    row[2] = Number(s.humidity);
    row[3] = Number(partialTimes ? s.coreTemp : ProgramFileCodec::ToDisplayTemp(s.coreTemp, unit));
    row[4] = Time(s.hours, s.minutes);
    row[5] = klima ? std::u16string()
                   : Number(partialTimes ? s.deltaTemp : ProgramFileCodec::ToDisplayTemp(s.deltaTemp, unit));
    row[6] = s.function < t.functions.size() ? t.functions[s.function] : std::u16string();
    row[7] = LargeAdvanceText(t, s.modeFlags);
    row[8] = LargeHumidityText(t, s.modeFlags);
    if (klima) {
        row[9] = std::u16string(10, u' ');
        row[10] = std::u16string(15, u' ');
    } else {
        row[9] = DeltaText(t, s.modeFlags, 10);
        row[10] =
            s.function == kLargeShowerFunction ? Option(t, (s.showerFlags & 1) ? 15 : 14) : Option(t, 13);
    }
    return row;
}

int ParseLarge(const StepRow& row, const StepTexts& t, TemperatureUnit unit, bool klima, StepSlot& b) {
    static constexpr std::uint8_t kAdvance[7] = {0x0, 0x1, 0x9, 0x2, 0xA, 0x4, 0xC};
    int step = LeadingByte(row[0]);
    // The function has to be read before cells 3 and 5, because it decides whether they hold
    // temperatures or minutes.
    b.function = static_cast<std::uint8_t>(Position(row[6], t.functions, 0, t.functionCount));
    bool partialTimes = !klima && b.function == 11;
    b.chamberTemp = InputTemp(row[1], unit);
    b.humidity = LeadingByte(row[2]);
    b.coreTemp = partialTimes ? LeadingByte(row[3]) : InputTemp(row[3], unit);
    ParseTime(row[4], b.hours, b.minutes);
    b.deltaTemp = partialTimes ? LeadingByte(row[5]) : InputTemp(row[5], unit);
    // Advance fills bits 0..3, delta mode 4..5 and humidity mode 6..7: options 2, 11 and 9 give
    // 0x09 | 0x10 | 0x80 = 0x99. The byte is built anew, so none of the buffer's old flags
    // survive.
    b.modeFlags = static_cast<std::uint8_t>(kAdvance[Position(row[7], t.options, 0, 7)] |
                                            (Position(row[8], t.options, 7, 3) << 6) |
                                            (Position(row[9], t.options, 10, 3) << 4));
    // Only the shower function shows the shower list: any other step stores no flag, so the file
    // and the controller never carry one that the list does not show.
    b.showerFlags = b.function == kLargeShowerFunction && TrimEnd(row[10]) == TrimEnd(Option(t, 15)) ? 1 : 0;
    if (klima) {
        b.deltaTemp = 0;
        // Clears the delta mode in bits 4 and 5 and keeps advance and humidity mode.
        b.modeFlags &= 0xCF;
        b.showerFlags = 0;
    } else if (partialTimes) {
        // Liquid smoke: three partial times in minutes whose sum is the step time.
        b.humidity = std::clamp<std::uint8_t>(b.humidity, 2, 30);
        b.coreTemp = std::clamp<std::uint8_t>(b.coreTemp, 1, 10);
        b.deltaTemp = std::min<std::uint8_t>(b.deltaTemp, 59);
        // After the limits the sum is at most 59 + 30 + 10 = 99, so carrying a single hour is
        // enough: 45 + 20 + 5 = 70 minutes become 1:10. The time read from cell 4 is overwritten.
        int minutes = b.deltaTemp + b.humidity + b.coreTemp;
        b.hours = minutes > 59 ? 1 : 0;
        b.minutes = static_cast<std::uint8_t>(minutes > 59 ? minutes - 60 : minutes);
        b.modeFlags = 0;
        b.showerFlags = 0;
    }
    return step;
}

}  // namespace

StepRow FormatRow4700(const StepSlot& step, int n, const StepTexts& texts, TemperatureUnit unit) {
    return FormatLarge(step, n, texts, unit, false);
}

// The klima flag blanks the delta temperature, delta mode and shower cells and treats function 11
// as an ordinary step.
StepRow FormatRowKlima(const StepSlot& step, int n, const StepTexts& texts, TemperatureUnit unit) {
    return FormatLarge(step, n, texts, unit, true);
}

StepRow FormatRow2700(const SmallStep& s, int n, const StepTexts& t, int group, TemperatureUnit unit) {
    StepRow row;
    row[0] = Printf("%d", n);
    row[1] = Number(ProgramFileCodec::ToDisplayTemp(s.chamberTemp, unit));
    row[2] = Number(static_cast<unsigned>(s.HumidityLevel()));
    row[3] = Number(ProgramFileCodec::ToDisplayTemp(s.coreTemp, unit));
    row[4] = Time(s.hours, s.minutes);
    row[5] = Number(ProgramFileCodec::ToDisplayTemp(s.deltaTemp, unit));
    int f = s.Function();
    std::u16string name = f < t.functionCount ? t.functions[static_cast<std::size_t>(f)] : std::u16string();
    // The number is shown even when the list has no name for it. ParseRow2700 needs the dash of
    // this prefix to find where the name starts.
    row[6] = Printf("%d - ", f) + name;
    switch (s.modeFlags & 0x07) {
        case 1:
            row[7] = Option(t, 1);
            break;
        case 5:
            row[7] = Option(t, 2);
            break;
        case 2:
            row[7] = Option(t, 3);
            break;
        case 6:
            row[7] = Option(t, 4);
            break;
        default:
            row[7] = Option(t, 0);
            break;
    }
    row[8] = Option(t, 5 + ((s.modeFlags >> 3) & 1));
    row[9] = DeltaText(t, s.modeFlags, 7);
    // Which function counts as the shower depends on the group. This cell is for display:
    // ParseRow2700 does not read it back.
    row[10] = f == Toka2700ShowerFunction(group) ? Option(t, 14) : Option(t, 13);
    return row;
}

int ParseRow4700(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, StepSlot& buffer) {
    return ParseLarge(row, texts, unit, false, buffer);
}

int ParseRowKlima(const StepRow& row, const StepTexts& texts, TemperatureUnit unit, StepSlot& buffer) {
    return ParseLarge(row, texts, unit, true, buffer);
}

int ParseRow2700(const StepRow& row, const StepTexts& t, TemperatureUnit unit, int installationType,
                 SmallStep& b) {
    static constexpr std::uint8_t kAdvance[5] = {0, 1, 5, 2, 6};
    int step = LeadingByte(row[0]);
    b.chamberTemp = InputTemp(row[1], unit);
    std::uint8_t function = 0;
    {
        // "3 - Heissrauch": the name follows the "- " found within the first five characters.
        std::u16string_view cell = row[6];
        // In "3 - Heissrauch" the dash is at 2 and the name starts at 4. The min below keeps
        // substr from throwing when the cell ends right after the dash. The number in front is
        // ignored; the name alone selects the function.
        std::size_t dash = cell.substr(0, 5).find(u'-');
        if (dash != std::u16string_view::npos)
            cell = cell.substr(std::min(dash + 2, cell.size()));
        function = static_cast<std::uint8_t>(Position(cell, t.functions, 0, t.functionCount));
    }
    b.functionAndHumidity = static_cast<std::uint8_t>(((LeadingByte(row[2]) & 0x0F) << 4) | function);
    b.coreTemp = InputTemp(row[3], unit);
    ParseTime(row[4], b.hours, b.minutes);
    b.deltaTemp = InputTemp(row[5], unit);
    // Bit 6 is taken from the buffer, so the caller has to load the old step before parsing. With
    // it set, options 2, 6 and 8 give 0x40 | 0x05 | 0x08 | 0x10 = 0x5D, and the edited bit makes
    // that 0xDD.
    std::uint8_t mode = b.modeFlags & 0x40;
    mode |= kAdvance[Position(row[7], t.options, 0, 5)];
    mode |= static_cast<std::uint8_t>(Position(row[8], t.options, 5, 2) << 3);
    mode |= static_cast<std::uint8_t>(Position(row[9], t.options, 7, 3) << 4);
    b.modeFlags = static_cast<std::uint8_t>(mode | SmallStep::kEditedBit);
    if (installationType == 17 && function == 7) {
        // This controller variant runs its function 7 only in even minutes of at least 6.
        if (b.hours != 0) {
            // Any time with hours is replaced by 58 minutes, whatever minutes were entered.
            b.hours = 0;
            b.minutes = 58;
        } else {
            // Adding 1 and clearing bit 0 rounds odd minutes up: 7 becomes 8. Entries of 1 to 5
            // end at 6, while 0 stays 0.
            b.minutes = static_cast<std::uint8_t>((b.minutes + 1) & ~1u);
            if (b.minutes == 2 || b.minutes == 4)
                b.minutes = 6;
        }
    }
    return step;
}

}  // namespace kalvent
