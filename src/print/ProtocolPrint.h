#pragma once

#include <string>

#include "protocols/PrintSetup.h"
#include "protocols/ProtocolView.h"
#include "texts/TextStore.h"

class QPagedPaintDevice;

namespace kalvent {

// A protocol laid out on pages: on every page the header text, the page line ("Protokoll ...
// Zeitraster: G Min ... Seite k von P"), an empty line and the five head lines, then the
// selected data lines. The font is as high as the page line count asks and stretched across so
// that the widest line fills the printable width.
struct ProtocolPrintJob {
    const PrintProtocolText* text = nullptr;
    std::u16string header;  // the protocol header text
    int grid = 5;
    PageMargins margins;
};

// Draws the pages onto the device (a printer or a PDF writer), whose page size and resolution
// the caller has chosen; its own margins are set to 0, the job's margins apply. Returns the
// number of pages, 0 when the protocol has no data line (the device is then not opened), -1 when
// the device cannot be painted on.
int RenderProtocol(QPagedPaintDevice& device, const ProtocolPrintJob& job, const TextStore& texts);

}  // namespace kalvent
