/*
 * Carries the invoice options between their file and the setup window; on loading, they reach the
 * window only when Find returns one.
 */
#include "settings/ui/SetupOptions.h"

#include "app/ui/FormService.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"

namespace SetupOptions {
void LoadInvoiceOptions() {
    Settings::ReadInvoiceOptions();
    if (frmSetup* setup = FormService::Find<frmSetup>())
        setup->PutOptions(Settings::InvoiceOptionsToShow());
}

void SaveInvoiceOptions() {
    Settings::WriteInvoiceOptions(Settings::CurrentInvoiceOptions());
}
} // namespace SetupOptions
