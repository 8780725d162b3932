/*
 * Turns the remembered margins into a pixel rectangle on a page whose own margins are zero.
 */
#include "print/PrintArea.h"

#include <QPagedPaintDevice>
#include <algorithm>

#include "protocols/ProtocolPaging.h"

namespace kalvent {

PrintArea PreparePrintArea(QPagedPaintDevice& device, const PageMargins& margins) {
    // This has to precede width() and height(), which report only the area inside the device's
    // margins.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrintArea a;
    a.left = MarginPixels(margins.left, device.logicalDpiX());
    a.top = MarginPixels(margins.top, device.logicalDpiY());
    const int right = MarginPixels(margins.right, device.logicalDpiX());
    const int bottom = MarginPixels(margins.bottom, device.logicalDpiY());
    // Margins wider than the sheet would give a negative size; it becomes 1.
    a.width = std::max(device.width() - a.left - right, 1);
    a.height = std::max(device.height() - a.top - bottom, 1);
    return a;
}

}  // namespace kalvent
