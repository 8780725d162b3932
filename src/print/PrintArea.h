#pragma once

#include "protocols/PrintSetup.h"

class QPagedPaintDevice;

namespace kalvent {

// The printable rectangle of a page in device pixels: the whole sheet less the remembered
// margins. The device's own margins are set to 0 for it, so that printers and PDF files agree.
struct PrintArea {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
};
PrintArea PreparePrintArea(QPagedPaintDevice& device, const PageMargins& margins);

}  // namespace kalvent
