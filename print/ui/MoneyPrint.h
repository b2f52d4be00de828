#pragma once
// Printing the invoice: the print dialog and the layout of the job on a printer surface.
#include "print/PrintData.h"
#include "print/PrintLayout.h"

#include <QPrinter>
#include <functional>
#include <stdexcept>

class QPrintPreviewDialog;
class QWidget;

// The user cancelled the print dialog.
class PrintCancelled : public std::runtime_error {
public:
    PrintCancelled() : std::runtime_error("printing cancelled") {}
};

namespace MoneyPrint {
// The print job's name for an invoice number ("352-1"): "Invoice 352-1".
QString JobName(const QString& invoiceNumber);
// Shows the print dialog for the program's printer, the job named after the invoice; throws
// PrintCancelled on cancel. The chosen printer and number of copies are kept for the rest of
// the run. The dialog offers no page range: the job always holds every page.
void SelectPrinter(const QString& invoiceNumber);
// The lines of a message naming the characters of the invoice that no installed font can draw
// (they would print as empty boxes) and the boxes they are in; empty when every one is drawn.
QStringList UndrawableCharacters(const InvoicePrintData& data);
// Prints the invoice as one job on the printer chosen last.
void PrintInvoice(const InvoicePrintData& data);
// After PrintInvoice to a print queue: asks the print service, for up to timeoutMs, whether the
// queue took the job and what became of it, and answers the lines to tell the user when the
// queue refused it, is stopped or gone, or the job was aborted or cancelled. Empty after a job
// to a file, when all is well, and when the service does not answer in time.
QStringList PrintedJobTrouble(int timeoutMs = 4000);
// Prints the invoice as one job on the given printer (the program's, or a preview's).
void PrintInvoiceTo(QPrinter& printer, const InvoicePrintData& data);
// Shows the invoice as it will print, in a preview dialog over parent. The preview prints
// nothing and leaves the program's printer as it is; it has no print or page setup of its own,
// so an invoice reaches paper only through the print command.
void PreviewInvoice(const InvoicePrintData& data, QWidget* parent);

// The printer the program prints to (kept for the run).
QPrinter& ProgramPrinter();
// Test seam for the print dialog: answers false to cancel; may set up the printer (for
// instance PDF output to a file of its own; by default the job goes to a scratch PDF file,
// never to a real printer). An empty function restores the real dialog.
void SetPrintDialogHandler(std::function<bool(QPrinter&)> handler);
// Test seam for the preview: the handler gets the ready dialog in place of its modal run (it
// may show it, look at the pages and close it). An empty function restores the modal run.
void SetPreviewDialogHandler(std::function<void(QPrintPreviewDialog&)> handler);
} // namespace MoneyPrint
