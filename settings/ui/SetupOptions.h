#pragma once
// The invoice options file to and from the options in force, which the setup window shows.
namespace SetupOptions {
// Reads the file (or takes the first-run defaults), sets SoundAlarm and ShowPrompts and puts the
// options in force; a setup window that exists already shows them.
void LoadInvoiceOptions();
// Rewrites the file from the options in force and the two program-aid flags (atomically: a
// failed write keeps the old file).
void SaveInvoiceOptions();
} // namespace SetupOptions
