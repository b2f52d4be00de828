#pragma once
// Printing the invoice: the print dialog and the layout of the job on a printer surface.
#include "print/PrintData.h"

#include <QPrinter>
#include <functional>
#include <stdexcept>

class PrinterSurface;

// The user cancelled the print dialog.
class PrintCancelled : public std::runtime_error {
public:
    PrintCancelled() : std::runtime_error("printing cancelled") {}
};

namespace MoneyPrint {
// Shows the print dialog for the program's printer; throws PrintCancelled on cancel. The chosen
// printer and number of copies are kept for the rest of the run.
void SelectPrinter();
// Prints the invoice as one job on the printer chosen last.
void PrintInvoice(const InvoicePrintData& data);
// Lays the invoice out on a surface (the real printer, a preview, or a test's recorder).
void PrintInvoiceOn(PrinterSurface& surface, const InvoicePrintData& data);

// The printer the program prints to (kept for the run).
QPrinter& ProgramPrinter();
// Test seam for the print dialog: answers false to cancel; may set up the printer (for
// instance PDF output to a file of its own; by default the job goes to a scratch PDF file,
// never to a real printer). An empty function restores the real dialog.
void SetPrintDialogHandler(std::function<bool(QPrinter&)> handler);
} // namespace MoneyPrint
