#pragma once

#include "protocols/PrintSetup.h"

class QPrinter;

namespace kalvent {

// The remembered printer set-up applied to a printer and taken back from it. The printer prints
// on the whole sheet: the remembered margins are the printing's own.
void ApplyRememberedSetup(QPrinter& printer, PrintSetupFiles& files);
// After the page set-up dialog: the chosen printer, its mode and the margins are written.
bool RememberSetup(const QPrinter& printer, PrintSetupFiles& files);

}  // namespace kalvent
