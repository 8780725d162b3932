#pragma once

#include <QBuffer>
#include <QPdfWriter>
#include <QString>
#include <filesystem>
#include <memory>

namespace kalvent {

// A PDF file of A4 pages at printer resolution (600 dots per inch), so that a PDF and a sheet from
// a laser printer share their layout; the page margins are the printing's own.
// The pages are gathered in memory and the file is written whole once they are done, so a full
// disk or a failed print leaves the file that was there, and nothing is opened at the name before
// then: a FIFO there would stall the print waiting for a reader, and a device is nobody's PDF,
// so both are refused (see WriteFileDurably).
class PdfFile {
  public:
    PdfFile(std::filesystem::path path, const QString& title);
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // The device to print on; nullptr when it cannot be made.
    QPagedPaintDevice* Device();
    // Writes the printed pages into the file; false when it could not be written whole.
    bool Commit();

  private:
    std::filesystem::path path_;
    QString title_;
    QBuffer pages_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace kalvent
