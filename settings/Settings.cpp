#include "app/Forms.h"
#include "app/LorvexVariables.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"

// Skeleton loaders: first-run values until the file formats are in place.
namespace LorvexRoutines {
void LoadBusinessIdentity() {}
void SaveBusinessIdentity() {}
void LoadInvoiceOptions() {
    SoundAlarm = true;
    ShowPrompts = true;
    Forms::Setup();
}
void SaveInvoiceOptions() {}
} // namespace LorvexRoutines
