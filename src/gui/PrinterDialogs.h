#pragma once

#include <QPrinter>

#include "plant/Context.h"

class QWidget;

namespace kalvent {

// The printer dialogs of the desktop program, shown through ModalRunner and preset from the
// remembered set-up (STATUS/LASTDEVMODE, LASTDEVNAMES, LASTPAGESETUP).

// "Setup Printer": the page set-up dialog; on OK the choice and the margins are remembered.
void SetupPrinter(Context& ctx, QWidget* parent);

// Before a print: the print dialog on the remembered printer (one copy, no selection, no
// printing to a file). The printer to print on, or nullptr when cancelled.
QPrinter* ChoosePrinter(Context& ctx, QPrinter& printer, QWidget* parent);

}  // namespace kalvent
