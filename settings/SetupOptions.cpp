/*
 * Carries the invoice options between their file and frmSetup; loading fills the window's controls
 * only when Find returns a form.
 */
#include "settings/SetupOptions.h"

#include "app/FormService.h"
#include "settings/InvoiceOptions.h"
#include "settings/frmSetup.h"

namespace LorvexRoutines {
void LoadInvoiceOptions() {
    ReadInvoiceOptions();
    if (frmSetup* setup = FormService::Find<frmSetup>())
        setup->PutOptions(CurrentInvoiceOptions());
}

void SaveInvoiceOptions() {
    WriteInvoiceOptions(CurrentInvoiceOptions());
}
} // namespace LorvexRoutines
