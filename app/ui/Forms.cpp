#include "app/ui/Forms.h"

#include "app/Codepage.h"
#include "app/ui/FormService.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "print/ui/MoneyPrint.h"
#include "print/ui/PrinterDeviceSurface.h"
#include "records/ProgramStore.h"
#include "records/ui/InvoiceArchive.h"
#include "records/ui/frmInvoices.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"

namespace {
template <typename T> T* openOrCreate() {
    if (T* form = FormService::Find<T>())
        return form;
    return FormService::Create<T>();
}
} // namespace

namespace Forms {
frmSplash* Splash() {
    return openOrCreate<frmSplash>();
}
frmSetup* Setup() {
    return openOrCreate<frmSetup>();
}
frmShell* Shell() {
    return openOrCreate<frmShell>();
}
frmInvoice* Invoice() {
    return openOrCreate<frmInvoice>();
}
frmInvoices* Invoices() {
    return openOrCreate<frmInvoices>();
}
frmAbout* About() {
    return openOrCreate<frmAbout>();
}

QString PrintRecordFault() {
    if (ProgramStore::Ready())
        return {};
    return ProgramStore::Fault().isEmpty()
               ? ProgramStore::NotOpenLine
               : ProgramStore::Fault() + QStringLiteral("\r\n") + ProgramStore::NotOpenLine;
}

qint64 RecordPrintedInvoice(const InvoicePrintData& data, const QString& number,
                            const QList<Money>& lineExtensions) {
    StoredInvoice invoice = ProgramStore::StoredInvoiceOf(data, number);
    invoice.lineExtensions = lineExtensions;
    // The options in force, as their file writes them.
    invoice.options =
        FromAnsi(Settings::FormatInvoiceOptions(Settings::CurrentInvoiceOptions()).trimmed());
    invoice.sheet = PrinterDeviceSurface::SheetOf(MoneyPrint::ProgramPrinter());
    return ProgramStore::RecordPrinted(invoice);
}

void DiscardPrintedInvoice(qint64 id) {
    ProgramStore::DiscardPrinted(id);
}

void ConfirmPrintedInvoice(qint64 id) {
    ProgramStore::ConfirmPrinted(id);
}

void KeepConfirmedInvoice(qint64 id) {
    ProgramStore::KeepConfirmed(id, InvoiceArchive::WriteStoredCopy);
}

} // namespace Forms
