#include "app/ui/Forms.h"

#include "app/Services.h"
#include "app/ui/FormService.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmSplash.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"
#include "records/ui/InvoiceArchive.h"
#include "records/ui/frmInvoices.h"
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

void KeepConfirmedInvoice(const InvoicePrintData& data, const QString& number) {
    InvoiceArchive::KeepConfirmedInvoice(data, number, Shell()->Customer(), Services::Today());
}

} // namespace Forms
