/*
 * Serves each window accessor through one template that asks FormService for an open form of that
 * type and has one created when the search finds none.
 */
#include "app/Forms.h"

#include "app/FormService.h"
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "invoice/frmInvoice.h"
#include "invoice/frmInvoices.h"
#include "invoice/frmShell.h"
#include "settings/frmSetup.h"

namespace {
template <typename T> T* openOrCreate() {
    // The search comes first, so that a repeated call does not create a second window.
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
} // namespace Forms
