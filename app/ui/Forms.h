#pragma once
// The program-wide instance of each window. Each accessor answers the open instance, creating
// it (without showing it) when none is open. Between the windows of the invoice and the records
// kept after a print, which it knows both, it hands on the close-out's record.
#include "print/PrintData.h"

#include <QString>

class frmSplash;
class frmSetup;
class frmShell;
class frmInvoice;
class frmInvoices;
class frmAbout;

namespace Forms {
frmSplash* Splash();
frmSetup* Setup();
frmShell* Shell();
frmInvoice* Invoice();
frmInvoices* Invoices();
frmAbout* About();

// A confirmed print's record: the archive copy and its journal line, then the customer of the
// customer window remembered today (InvoiceArchive::KeepConfirmedInvoice).
void KeepConfirmedInvoice(const InvoicePrintData& data, const QString& number);
} // namespace Forms
