#pragma once
// The archive copy of an invoice just printed, as the close-out writes it: the invoice recorded
// on the sheet of the program's printer (as the print's record takes it), then its PDF copy
// written below Invoices/<year>. Answers the copy's path relative to the Invoices folder.
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"

inline QString WriteJobCopy(const InvoicePrintData& data, const QString& number) {
    StoredInvoice invoice = ProgramStore::StoredInvoiceOf(data, number);
    invoice.sheet = PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter());
    return InvoiceArchive::WriteStoredCopy(invoice, {});
}
