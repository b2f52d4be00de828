#include "print/MoneyPrint.h"

// Placeholder until the printing code lands: the dialog seam works, printing does nothing.
namespace {
std::function<bool(QPrinter&)>& DialogHandler() {
    static std::function<bool(QPrinter&)> handler;
    return handler;
}
} // namespace

namespace MoneyPrint {
QPrinter& ProgramPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
void SetPrintDialogHandler(std::function<bool(QPrinter&)> handler) {
    DialogHandler() = std::move(handler);
}
void SelectPrinter() {
    if (!DialogHandler() || !DialogHandler()(ProgramPrinter()))
        throw PrintCancelled();
}
void PrintInvoice(const InvoicePrintData&) {}
void PrintInvoiceOn(PrinterSurface&, const InvoicePrintData&) {}
} // namespace MoneyPrint
