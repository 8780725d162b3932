#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Operator.h"
#include "platform/DataPaths.h"
#include "texts/MainTexts.h"
#include "texts/TextStore.h"

namespace kalvent {

// The printer set-up remembered between runs, in three files of the STATUS folder:
//  - LASTPAGESETUP: an 84-byte record of little-endian 32-bit fields; the paper size (offset 20)
//    and the four margins (offset 44: left, top, right, bottom) in hundredths of a millimetre;
//  - LASTDEVNAMES: the chosen printer's name;
//  - LASTDEVMODE: paper, orientation, colour and duplex of the chosen printer.
// The last two are short texts that start with a line naming their form. Only this program reads
// them, and any file of another form or size (one written by an older program, a cut file) is
// taken as absent, so printing goes on with the defaults instead of failing.

inline constexpr std::size_t kPageSetupSize = 84;
inline constexpr int kDefaultMargin = 100;  // 1 mm

struct PageMargins {
    int left = kDefaultMargin;
    int top = kDefaultMargin;
    int right = kDefaultMargin;
    int bottom = kDefaultMargin;
    bool operator==(const PageMargins&) const = default;
};

class PageSetupRecord {
  public:
    using Bytes = std::array<std::uint8_t, kPageSetupSize>;
    // All bytes 0 and the four margins 1 mm.
    static PageSetupRecord Default();
    static PageSetupRecord FromBytes(const Bytes& bytes);

    // Negative margins (a damaged record) count as 0.
    PageMargins Margins() const;
    void SetMargins(const PageMargins& margins);
    // Paper width and height in hundredths of a millimetre; 0 when not chosen.
    std::int32_t PaperWidth() const { return Int(20); }
    std::int32_t PaperHeight() const { return Int(24); }
    void SetPaperSize(std::int32_t width, std::int32_t height);
    const Bytes& Raw() const { return bytes_; }

  private:
    std::int32_t Int(std::size_t offset) const;
    void SetInt(std::size_t offset, std::int32_t value);
    Bytes bytes_{};
};

struct PrinterMode {
    std::int32_t paperWidth = 0;  // hundredths of a millimetre; 0: the printer's default
    std::int32_t paperHeight = 0;
    bool landscape = false;
    bool colour = false;
    int duplex = 0;  // 0 none, 1 long side, 2 short side
    bool operator==(const PrinterMode&) const = default;
};

std::string FormatPrinterMode(const PrinterMode& mode);
std::optional<PrinterMode> ParsePrinterMode(std::string_view text);
std::string FormatPrinterName(const std::string& utf8Name);
std::optional<std::string> ParsePrinterName(std::string_view text);

// Reads and writes the three files. A file that exists but cannot be read is reported with
// "Kann Datei %s nicht öffnen !", one that cannot be written with "Kann Datei %s nicht erzeugen !";
// either way the caller goes on with the defaults.
class PrintSetupFiles {
  public:
    PrintSetupFiles(const DataPaths& paths, const TextStore& texts, Operator& op);

    std::filesystem::path PageSetupFile() const { return status_ / "LASTPAGESETUP"; }
    std::filesystem::path PrinterModeFile() const { return status_ / "LASTDEVMODE"; }
    std::filesystem::path PrinterNameFile() const { return status_ / "LASTDEVNAMES"; }

    // Printing: a missing record is written with the defaults first.
    PageSetupRecord LoadPageSetup(bool writeWhenMissing);
    bool SavePageSetup(const PageSetupRecord& record);

    std::optional<PrinterMode> LoadPrinterMode();
    std::optional<std::string> LoadPrinterName();  // UTF-8
    bool SavePrinter(const std::optional<std::string>& name, const std::optional<PrinterMode>& mode);

  private:
    enum class Found { Missing, Unreadable, Read };
    Found ReadSmall(const std::filesystem::path& path, std::size_t limit, std::string& out);
    bool Write(const std::filesystem::path& path, std::string_view bytes);
    void Report(MainText message, const std::filesystem::path& path);

    std::filesystem::path status_;
    const TextStore& texts_;
    Operator& op_;
};

}  // namespace kalvent
