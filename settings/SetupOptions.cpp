/*
 * Passes one InvoiceOptionValues between the options file's reader and writer and the setup
 * window, keeping no state here.
 */
#include "settings/SetupOptions.h"

#include "app/Forms.h"
#include "settings/InvoiceOptions.h"
#include "settings/frmSetup.h"

namespace LorvexRoutines {
void LoadInvoiceOptions() {
    const InvoiceOptionValues values = ReadInvoiceOptions();
    Forms::Setup()->PutOptions(values);
}

void SaveInvoiceOptions() {
    WriteInvoiceOptions(Forms::Setup()->TakeOptions());
}
} // namespace LorvexRoutines
