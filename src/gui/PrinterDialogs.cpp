/*
 * Runs the page set-up and print dialogs on a QPrinter preset from the remembered set-up. Only
 * SetupPrinter writes a choice back; ChoosePrinter leaves it in the caller's printer.
 */
#include "gui/PrinterDialogs.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

#include "gui/ModalRunner.h"
#include "print/PrinterChoice.h"

namespace kalvent {

void SetupPrinter(Context& ctx, QWidget* parent) {
    PrintSetupFiles files(ctx.paths, ctx.texts, ctx.op);
    QPrinter printer(QPrinter::HighResolution);
    ApplyRememberedSetup(printer, files);
    QPageSetupDialog dialog(&printer, parent);
    if (ModalRunner::Exec(dialog) == QDialog::Accepted)
        RememberSetup(printer, files);
}

QPrinter* ChoosePrinter(Context& ctx, QPrinter& printer, QWidget* parent) {
    PrintSetupFiles files(ctx.paths, ctx.texts, ctx.op);
    ApplyRememberedSetup(printer, files);
    // Follows the remembered set-up, so the dialog opens on one copy whatever that step left in
    // the printer.
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return ModalRunner::Exec(dialog) == QDialog::Accepted ? &printer : nullptr;
}

}  // namespace kalvent
