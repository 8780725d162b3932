/*
 * Moves the printer set-up between the stored files and a QPrinter, in both directions. The files
 * hold lengths in hundredths of a millimetre and Qt is given millimetres, so one side divides by
 * 100 and the other multiplies. What is not stored, such as a printer name, leaves the printer's
 * present setting alone.
 */
#include "print/PrinterChoice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>

namespace kalvent {

namespace {

// Hundredths of a millimetre.
std::int32_t Hundredths(qreal millimetres) {
    // Rounding matters: 0.29 * 100 is slightly below 29 in floating point, and a plain cast would
    // give 28.
    return static_cast<std::int32_t>(std::lround(millimetres * 100));
}

}  // namespace

void ApplyRememberedSetup(QPrinter& printer, PrintSetupFiles& files) {
    if (const auto name = files.LoadPrinterName(); name && !name->empty())
        printer.setPrinterName(QString::fromStdString(*name));
    if (const auto mode = files.LoadPrinterMode()) {
        // A stored size of 21000 by 29700 becomes 210 by 297 mm; a zero or negative side keeps the
        // printer's present paper.
        if (mode->paperWidth > 0 && mode->paperHeight > 0)
            printer.setPageSize(QPageSize(QSizeF(mode->paperWidth / 100.0, mode->paperHeight / 100.0),
                                          QPageSize::Millimeter));
        printer.setPageOrientation(mode->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setColorMode(mode->colour ? QPrinter::Color : QPrinter::GrayScale);
        printer.setDuplex(mode->duplex == 1   ? QPrinter::DuplexLongSide
                          : mode->duplex == 2 ? QPrinter::DuplexShortSide
                                              : QPrinter::DuplexNone);
    }
    const PageMargins m = files.LoadPageSetup(false).Margins();
    // Full-page mode comes before the margins, since in standard mode Qt rejects margins smaller
    // than the printer's minimum.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(m.left / 100.0, m.top / 100.0, m.right / 100.0, m.bottom / 100.0),
                           QPageLayout::Millimeter);
}

bool RememberSetup(const QPrinter& printer, PrintSetupFiles& files) {
    const QPageLayout layout = printer.pageLayout();
    // The page size does not turn with the orientation: A4 landscape still gives 210 by 297, so
    // the landscape flag is stored separately.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    PrinterMode mode;
    mode.paperWidth = Hundredths(paper.width());
    mode.paperHeight = Hundredths(paper.height());
    mode.landscape = layout.orientation() == QPageLayout::Landscape;
    mode.colour = printer.colorMode() == QPrinter::Color;
    // Must mirror the numbers read in ApplyRememberedSetup; automatic duplex is stored as 0 and
    // comes back as none.
    mode.duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 1
                  : printer.duplex() == QPrinter::DuplexShortSide ? 2
                                                                  : 0;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // The stored record is loaded first so that only its paper size and margins are replaced.
    PageSetupRecord record = files.LoadPageSetup(false);
    record.SetPaperSize(mode.paperWidth, mode.paperHeight);
    record.SetMargins({Hundredths(margins.left()), Hundredths(margins.top()), Hundredths(margins.right()),
                       Hundredths(margins.bottom())});
    const bool printerSaved = files.SavePrinter(printer.printerName().toStdString(), mode);
    // The printer was saved in a statement of its own, so a failure there does not keep the page
    // set-up from being written.
    return files.SavePageSetup(record) && printerSaved;
}

}  // namespace kalvent
