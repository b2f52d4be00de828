#pragma once
// The invoice options file to and from the setup window, whose controls hold the options while
// the program runs.
namespace LorvexRoutines {
// Reads the file (or takes the first-run defaults), sets SoundAlarm and ShowPrompts, creates
// frmSetup hidden if needed and puts the values into its controls in file order.
void LoadInvoiceOptions();
// Rewrites the file from frmSetup's controls and the two program-aid flags (atomically: a
// failed write keeps the old file).
void SaveInvoiceOptions();
} // namespace LorvexRoutines
