#pragma once
// The invoice options file, FreeInfo.txt. The options themselves live in frmSetup's controls.
namespace LorvexRoutines {
// Creates frmSetup hidden if needed and puts the stored options (or first-run defaults) into it.
void LoadInvoiceOptions();
// Rewrites the file from frmSetup's controls and the two program-aid flags.
void SaveInvoiceOptions();
} // namespace LorvexRoutines
