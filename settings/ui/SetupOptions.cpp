#include "settings/ui/SetupOptions.h"

#include "app/ui/FormService.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/frmSetup.h"

namespace LorvexRoutines {
void LoadInvoiceOptions() {
    ReadInvoiceOptions();
    if (frmSetup* setup = FormService::Find<frmSetup>())
        setup->PutOptions(InvoiceOptionsToShow());
}

void SaveInvoiceOptions() {
    WriteInvoiceOptions(CurrentInvoiceOptions());
}
} // namespace LorvexRoutines
