#pragma once
// A confirmed print's close-out without a printer, for the programs that run many of them (the
// close-out benchmark, the crash-safety loop): the print command with every question answered as
// a printed invoice answers it, on the real counter and archive.
#include "invoice/InvoiceCounter.h"
#include "print/PrintData.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <functional>

// An invoice of one line, a widget at 125.00, for `customer` on `date`; its number is the
// caller's to set.
InvoicePrintData OneWidgetInvoice(const QString& customer, const QDate& date);

// Runs the print command as "&Print" answered with Yes does: recorded in the invoice store before
// the print, confirmed, the counter updated and saved, the archive copy and its journal line
// kept from the store under the current InvoiceNumber. `report` receives the
// lines of any message the command reports.
// With `einvoice` (EInvoice::FactsToJson), the archive copy is that e-invoice.
void CloseOutConfirmedPrint(InvoiceCounterState& counter, const InvoicePrintData& data,
                            const std::function<void(const QStringList&)>& report,
                            const QByteArray& einvoice = {});
