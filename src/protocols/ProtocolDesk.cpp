/*
 * Holds the decisions behind the protocol page: it picks the installations of a model, filters and
 * orders protocol files by what their names say, and hands a chosen protocol to the laboratory
 * program. Parsing the name is the base of both the day filter and the sort order; file contents
 * and modification times play no part. The functions keep no state between calls, and problems
 * reach the user through the Operator passed in.
 */
#include "protocols/ProtocolDesk.h"

#include <fmt/printf.h>
#include <algorithm>
#include <span>
#include <tuple>

#include "core/TextCodec.h"
#include "platform/FileIo.h"
#include "texts/BlockFile.h"
#include "texts/InstallationTexts.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

bool Digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects text that Digits has accepted. The callers pass at most two digits, so the sum cannot
// overflow.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

bool EndsWithXls(std::string_view name) {
    if (name.size() < 4)
        return false;
    std::string ext(name.substr(name.size() - 4));
    // Folds only A to Z by hand, so the result does not depend on the locale.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return ext == ".xls";
}

}  // namespace

std::vector<DeskInstallation> DeskInstallations(const InstallationTable& table, const TextStore& texts,
                                                int model) {
    std::vector<DeskInstallation> out;
    for (int i = 0; i < kInstallations; ++i) {
        const int kind = table.InstallationKind(i);
        if (FamilyOfKind(kind) != model)
            continue;
        const int n = i + 1;
        // A one-digit number gets the wider field: 7 gives "  7   " and 12 gives "12   ".
        std::u16string text = FromUtf8(fmt::sprintf(n < 10 ? "%3d   " : "%2d   ", n));
        text += texts.Get(InstallationTypeText(kind));
        out.push_back({kind, table.InstallationTypeCopy(i), i, std::move(text)});
    }
    return out;
}

std::optional<ProtocolName> ParseProtocolName(std::string_view name) {
    // E<n>_DDMMYY_hhmmss.XLS
    if (name.size() < 2 || (name[0] != 'E' && name[0] != 'e') || !EndsWithXls(name))
        return std::nullopt;
    // Cuts the leading E and the four characters of the extension. A name that starts with E and
    // ends in ".xls" has at least five characters, so size - 5 cannot wrap.
    const std::string_view stem = name.substr(1, name.size() - 5);
    const std::size_t u1 = stem.find('_');
    // For "E7_050324_101530.XLS" the stem is "7_050324_101530": u1 is 1, the size is 1 + 14 = 15
    // and the second underscore sits at 1 + 7 = 8. The size test has to come before that index is
    // read. A missing number (u1 of 0) gets through here and is refused by Digits below.
    if (u1 == std::string_view::npos || u1 > 2 || stem.size() != u1 + 14 || stem[u1 + 7] != '_')
        return std::nullopt;
    const std::string_view n = stem.substr(0, u1), date = stem.substr(u1 + 1, 6),
                           time = stem.substr(u1 + 8, 6);
    if (!Digits(n) || !Digits(date) || !Digits(time))
        return std::nullopt;
    ProtocolName p;
    p.installation = Number(n);
    // The date runs day, month, year, so 050324 becomes 2024, 3, 5. The digits are taken as they
    // stand, with no check against the calendar.
    p.opened = {2000 + Number(date.substr(4, 2)), Number(date.substr(2, 2)), Number(date.substr(0, 2)),
                Number(time.substr(0, 2)),        Number(time.substr(2, 2)), Number(time.substr(4, 2))};
    return p;
}

bool ListedName(std::string_view fileName, const std::optional<LocalTime>& day) {
    // The test without a day is looser than the one with a day: "Extra.xls" is listed here but has
    // no date to match below.
    if (!day)
        return !fileName.empty() && (fileName[0] == 'E' || fileName[0] == 'e') && EndsWithXls(fileName);
    const auto p = ParseProtocolName(fileName);
    // The name carries only two digits of the year, so the years are compared modulo 100.
    return p && p->opened.day == day->day && p->opened.month == day->month &&
           p->opened.year % 100 == day->year % 100;
}

std::vector<std::string> ListProtocols(const std::filesystem::path& folder,
                                       const std::optional<LocalTime>& day) {
    struct Entry {
        std::optional<ProtocolName> parsed;
        std::string name;
    };
    std::vector<Entry> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry that cannot be examined is skipped instead of
        // ending the loop through ec.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (ListedName(name, day))
            found.push_back({ParseProtocolName(name), std::move(name)});
    }
    auto key = [](const Entry& e) {
        const LocalTime t = e.parsed ? e.parsed->opened : LocalTime{};
        // The leading flag puts parsed names ahead of the others under the descending comparison.
        // Names that do not parse share one key, which leaves their order to the name comparison.
        return std::make_tuple(e.parsed.has_value(), t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    std::sort(found.begin(), found.end(), [&key](const Entry& a, const Entry& b) {
        const auto ka = key(a), kb = key(b);
        return ka != kb ? ka > kb : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& e : found)
        names.push_back(std::move(e.name));
    return names;
}

std::u16string ProtocolCountText(const TextStore& texts, std::size_t count) {
    return FormatText(u"%s: %d", texts.Get(MainText::ProtocolCountLine), static_cast<int>(count));
}

bool WriteLabHandOff(const DataPaths& paths, const std::filesystem::path& protocol, const TextStore& texts,
                     Operator& op) {
    const std::filesystem::path target = paths.LabRoot() / "LabviewFile";
    const std::string text = ToLatin1(PathText(protocol));
    std::string error;
    // The file gets the path's bytes alone, converted to Latin-1; the message on failure names the
    // target file, not the protocol.
    if (WriteFileDurably(target, std::as_bytes(std::span(text.data(), text.size())), &error))
        return true;
    op.ShowMessage(texts.Get(MainText::ErrorCaption),
                   FormatText(texts.Get(MainText::HandOffUnwritable), PathText(target)), MessageIcon::Error);
    return false;
}

std::filesystem::path LabProgram(const DataPaths& paths) {
    return paths.LabRoot() / "TOSMAN.EXE";
}

LabStart StartLabProgram(const DataPaths& paths, const TextStore& texts, Operator& op,
                         const ProgramStarter& start) {
    const std::filesystem::path program = LabProgram(paths);
    std::error_code ec;
    // With an error code a failed look-up yields false, so a program that cannot be examined is
    // reported as missing too. This test comes first: a missing program is told even while the
    // open marker exists.
    if (!std::filesystem::is_regular_file(program, ec)) {
        op.ShowMessage(texts.Get(MainText::ErrorCaption),
                       FormatText(texts.Get(MainText::ProgramMissing), PathText(program)),
                       MessageIcon::Information);
        return LabStart::Missing;
    }
    // Here a failed look-up also yields false, which means not open, and the start goes ahead.
    if (std::filesystem::exists(paths.LabOpenFile(), ec))
        return LabStart::AlreadyOpen;
    // A failed start shows no message here; the caller learns of it only from the result.
    return start(program) ? LabStart::Started : LabStart::Failed;
}

void TellProtocolUnreadable(const TextStore& texts, Operator& op) {
    op.ShowMessage(texts.Get(MainText::ErrorCaption), texts.Get(MainText::ProtocolUnreadable),
                   MessageIcon::Error);
}

void TellNothingToPrint(const TextStore& texts, Operator& op) {
    op.ShowMessage(texts.Get(MainText::InfoCaption), texts.Get(MainText::NothingToPrint),
                   MessageIcon::Information);
}

void TellSearchDatabaseDown(const TextStore& texts, Operator& op, const std::string& reason) {
    // The reason is expected in UTF-8 and is converted before it goes into the message.
    op.ShowMessage(texts.Get(MainText::WarningCaption),
                   FormatText(texts.Get(MainText::SearchDatabaseDown), FromUtf8(reason)),
                   MessageIcon::Warning);
}

}  // namespace kalvent
