#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/DataPaths.h"

namespace kalvent {

inline constexpr int kLastStatusSize = 2312;

// The last-status block (STATUS/LASTSTATUS_S): little-endian integers and zero-terminated
// UTF-16LE texts at fixed offsets, read at start and written at every orderly end.
class LastStatus {
  public:
    using Block = std::array<std::uint8_t, kLastStatusSize>;

    // Offsets of the fields.
    enum Offset : int {
        kTemperatureUnit = 0,
        kSelectedInstallation = 4,
        kProgramFile4700 = 20,
        kProgramFileKlima = 540,
        kProgramFile2700 = 1060,
        kLanguageName = 1580,
        kHeaderText = 1622,
        kGraphSetting1 = 1784,
        kColourChamber = 1788,
        kColourCore = 1792,
        kColourHumidity = 1796,
        kGraphSetting2 = 1800,
        kDatabaseInstance = 1912,
        kDatabaseServer = 2112,
    };
    // Field lengths in UTF-16 units, terminator included.
    static constexpr int kProgramFileChars = 260;
    static constexpr int kLanguageChars = 21;
    static constexpr int kHeaderTextChars = 81;
    static constexpr int kDatabaseChars = 100;

    // Fills the block with the defaults (program files below the data root's PROGFILES).
    void SetDefaults(const DataPaths& paths);

    std::int32_t Int(int offset) const;
    void SetInt(int offset, std::int32_t value);
    // Reads up to the terminator (or the field's end).
    std::u16string Text(int offset, int chars) const;
    // Writes the text cut to chars - 1 units and a terminator; the rest of the field is zeroed.
    void SetText(int offset, int chars, const std::u16string& text);

    std::int32_t TemperatureUnit() const { return Int(kTemperatureUnit); }
    void SetTemperatureUnit(std::int32_t unit) { SetInt(kTemperatureUnit, unit); }
    std::int32_t SelectedInstallation() const { return Int(kSelectedInstallation); }
    void SetSelectedInstallation(std::int32_t i) { SetInt(kSelectedInstallation, i); }
    // family 1..3
    std::u16string ProgramFile(int family) const;
    void SetProgramFile(int family, const std::u16string& path);
    std::u16string HeaderText() const { return Text(kHeaderText, kHeaderTextChars); }
    void SetHeaderText(const std::u16string& text) { SetText(kHeaderText, kHeaderTextChars, text); }

    Block& Bytes() { return block_; }
    const Block& Bytes() const { return block_; }

  private:
    Block block_{};
};

}  // namespace kalvent
