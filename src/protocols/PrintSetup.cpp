/*
 * Converts the remembered printer settings between memory and disk: a fixed binary record for the
 * page setup, and two strict line-based texts for the printer's mode and name. Loading goes
 * through ReadSmall, which limits how much is read, and then a size or form check. Saving formats
 * the value and hands it to Write, which reports a failure to the operator. Each format function
 * and its parser share one layout and must be changed together.
 */
#include "protocols/PrintSetup.h"

#include <charconv>
#include <cstring>
#include <span>
#include <vector>

#include "platform/FileIo.h"
#include "texts/BlockFile.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

constexpr std::string_view kModeForm = "Kalvent2 printer mode 1";
constexpr std::string_view kNameForm = "Kalvent2 printer name 1";
// Far more than either text needs; a larger file is of another form.
constexpr std::size_t kTextFileLimit = 4096;
constexpr std::size_t kMarginOffset = 44;

// The lines of a text, without line ends; false when it holds a control byte other than LF.
bool Lines(std::string_view text, std::vector<std::string_view>& lines) {
    for (char c : text) {
        // The cast keeps UTF-8 bytes from 0x80 up from looking negative where char is signed. A CR
        // is refused too, so a text with CRLF line ends is of another form.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            return false;
    }
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos)
            return false;  // every line ends with LF: a cut file is of another form
        lines.push_back(text.substr(0, lf));
        text.remove_prefix(lf + 1);
    }
    return true;
}

std::optional<std::int32_t> Int(std::string_view text, std::int32_t low, std::int32_t high) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "12a"; an empty text already gives an error.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

PageSetupRecord PageSetupRecord::Default() {
    PageSetupRecord r;
    r.SetMargins(PageMargins{});
    return r;
}

// The bytes are taken as they are, so fields this class does not interpret survive loading and
// saving.
PageSetupRecord PageSetupRecord::FromBytes(const Bytes& bytes) {
    PageSetupRecord r;
    r.bytes_ = bytes;
    return r;
}

std::int32_t PageSetupRecord::Int(std::size_t offset) const {
    std::uint32_t v = 0;
    // Lowest byte first whatever the machine's own order: 2C 01 00 00 gives 300.
    for (std::size_t k = 0; k < 4; ++k)
        v |= std::uint32_t{bytes_[offset + k]} << (8 * k);
    return static_cast<std::int32_t>(v);
}

void PageSetupRecord::SetInt(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t k = 0; k < 4; ++k)
        bytes_[offset + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

PageMargins PageSetupRecord::Margins() const {
    // Reads offsets 44, 48, 52 and 56. Only the returned value is raised to 0; the record keeps
    // its bytes.
    auto at = [this](std::size_t k) { return std::max<std::int32_t>(Int(kMarginOffset + 4 * k), 0); };
    return {at(0), at(1), at(2), at(3)};
}

void PageSetupRecord::SetMargins(const PageMargins& m) {
    SetInt(kMarginOffset, m.left);
    SetInt(kMarginOffset + 4, m.top);
    SetInt(kMarginOffset + 8, m.right);
    SetInt(kMarginOffset + 12, m.bottom);
}

void PageSetupRecord::SetPaperSize(std::int32_t width, std::int32_t height) {
    SetInt(20, width);
    SetInt(24, height);
}

// The parser finds each line by its position, so order and keys must match it. A4 upright, without
// colour and one-sided, gives paper=21000x29700, landscape=0, colour=0, duplex=0.
std::string FormatPrinterMode(const PrinterMode& m) {
    return std::string(kModeForm) + "\npaper=" + std::to_string(m.paperWidth) + "x" +
           std::to_string(m.paperHeight) + "\nlandscape=" + (m.landscape ? "1" : "0") +
           "\ncolour=" + (m.colour ? "1" : "0") + "\nduplex=" + std::to_string(m.duplex) + "\n";
}

std::optional<PrinterMode> ParsePrinterMode(std::string_view text) {
    std::vector<std::string_view> lines;
    if (!Lines(text, lines) || lines.size() != 5 || lines[0] != kModeForm)
        return std::nullopt;
    auto value = [&lines](std::size_t k, std::string_view key) -> std::optional<std::string_view> {
        // The length test keeps the index of '=' inside the line. "paper=" passes with an empty
        // value, which holds no x and is refused below.
        if (!lines[k].starts_with(key) || lines[k].size() <= key.size() || lines[k][key.size()] != '=')
            return std::nullopt;
        return lines[k].substr(key.size() + 1);
    };
    const auto paper = value(1, "paper");
    const auto landscape = value(2, "landscape");
    const auto colour = value(3, "colour");
    const auto duplex = value(4, "duplex");
    if (!paper || !landscape || !colour || !duplex)
        return std::nullopt;
    // Split at the first x: "21000x29700" gives 21000 and 29700, and a second x stays in the
    // height, where Int refuses it.
    const std::size_t x = paper->find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    constexpr std::int32_t kLargestPaper = 1'000'000;  // 10 m
    const auto w = Int(paper->substr(0, x), 0, kLargestPaper);
    const auto h = Int(paper->substr(x + 1), 0, kLargestPaper);
    const auto l = Int(*landscape, 0, 1);
    const auto c = Int(*colour, 0, 1);
    const auto d = Int(*duplex, 0, 2);
    if (!w || !h || !l || !c || !d)
        return std::nullopt;
    return PrinterMode{*w, *h, *l == 1, *c == 1, *d};
}

std::string FormatPrinterName(const std::string& utf8Name) {
    std::string name;
    // A line feed in the name would add a line and other control bytes would fail Lines, so each
    // becomes a space: a name with a tab reads back with a space there.
    for (char ch : utf8Name)
        name += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
    return std::string(kNameForm) + "\n" + name + "\n";
}

std::optional<std::string> ParsePrinterName(std::string_view text) {
    std::vector<std::string_view> lines;
    // An empty second line is accepted and gives an empty name, not an absent one.
    if (!Lines(text, lines) || lines.size() != 2 || lines[0] != kNameForm)
        return std::nullopt;
    return std::string(lines[1]);
}

PrintSetupFiles::PrintSetupFiles(const DataPaths& paths, const TextStore& texts, Operator& op)
    : status_(paths.Status()), texts_(texts), op_(op) {}

void PrintSetupFiles::Report(MainText message, const std::filesystem::path& path) {
    op_.ShowMessage(texts_.Get(MainText::ErrorCaption), FormatText(texts_.Get(message), PathText(path)),
                    MessageIcon::Error);
}

// A missing file is no fault and goes unreported. On Read, out may hold limit + 1 bytes, so the
// caller must still compare the size.
PrintSetupFiles::Found PrintSetupFiles::ReadSmall(const std::filesystem::path& path, std::size_t limit,
                                                  std::string& out) {
    std::vector<std::byte> bytes;
    // One byte beyond the limit tells a file that is too large.
    switch (ReadFilePrefix(path, limit + 1, bytes)) {
        case ReadStatus::Missing:
            return Found::Missing;
        case ReadStatus::Unreadable:
            Report(MainText::CannotOpenFile, path);
            return Found::Unreadable;
        case ReadStatus::Ok:
            break;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Found::Read;
}

bool PrintSetupFiles::Write(const std::filesystem::path& path, std::string_view bytes) {
    // The command line may print on a data root the desktop program never started on.
    MakeFolder(status_);
    std::string error;
    if (WriteFileDurably(path, std::as_bytes(std::span(bytes.data(), bytes.size())), &error))
        return true;
    Report(MainText::CannotCreateFile, path);
    return false;
}

PageSetupRecord PrintSetupFiles::LoadPageSetup(bool writeWhenMissing) {
    std::string bytes;
    const Found found = ReadSmall(PageSetupFile(), kPageSetupSize, bytes);
    // A record cut short or 85 bytes long gives the defaults. Just a missing file is written anew,
    // so one of the wrong size stays on disk, and a failed save does not change the result.
    if (found == Found::Read && bytes.size() == kPageSetupSize) {
        PageSetupRecord::Bytes raw{};
        std::memcpy(raw.data(), bytes.data(), raw.size());
        return PageSetupRecord::FromBytes(raw);
    }
    const PageSetupRecord record = PageSetupRecord::Default();
    if (found == Found::Missing && writeWhenMissing)
        SavePageSetup(record);
    return record;
}

bool PrintSetupFiles::SavePageSetup(const PageSetupRecord& record) {
    const auto& raw = record.Raw();
    return Write(PageSetupFile(), std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::optional<PrinterMode> PrintSetupFiles::LoadPrinterMode() {
    std::string text;
    if (ReadSmall(PrinterModeFile(), kTextFileLimit, text) != Found::Read || text.size() > kTextFileLimit)
        return std::nullopt;
    return ParsePrinterMode(text);
}

std::optional<std::string> PrintSetupFiles::LoadPrinterName() {
    std::string text;
    if (ReadSmall(PrinterNameFile(), kTextFileLimit, text) != Found::Read || text.size() > kTextFileLimit)
        return std::nullopt;
    return ParsePrinterName(text);
}

bool PrintSetupFiles::SavePrinter(const std::optional<std::string>& name,
                                  const std::optional<PrinterMode>& mode) {
    // Write stands before && ok so that the name is still tried after the mode failed. An absent
    // value leaves its file untouched, and with both absent the result is true.
    bool ok = true;
    if (mode)
        ok = Write(PrinterModeFile(), FormatPrinterMode(*mode)) && ok;
    if (name)
        ok = Write(PrinterNameFile(), FormatPrinterName(*name)) && ok;
    return ok;
}

}  // namespace kalvent
