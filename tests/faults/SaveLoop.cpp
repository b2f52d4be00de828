/*
 * Builds the table of files that a save loop can write over and over, pairing the two whole
 * contents each file may hold with a function that saves either one. The expected bytes and the
 * save draw on the same version data, picked by index 0 or 1. Two of the saves pass through
 * program-wide state, which they overwrite before calling the save routine.
 */
#include "faults/SaveLoop.h"

#include "app/LorvexVariables.h"
#include "app/ui/Forms.h"
#include "invoice/InvoiceCounter.h"
#include "settings/BusinessIdentity.h"
#include "settings/InvoiceOptions.h"
#include "settings/ui/SetupOptions.h"
#include "settings/ui/frmSetup.h"

namespace {

// Two versions of each file, of different lengths, so that a file cut short or mixed from both
// is never mistaken for a whole one.
const InvoiceCounterState counters[2] = {{45, 3}, {366, 32767}};

// The first record leaves three fields empty and the second fills all nine, so both cases get
// written.
const BusinessIdentityRecord identities[2] = {
    {"Lorvex Hardware", "12 Main St", "", "Springfield", "IL", "62701", "555-0100", "", ""},
    {"Ostrel & Daughters Plumbing and Heating Supply", "1400 North Industrial Parkway",
     "PO Box 4471", "Fort Collins", "CO", "80524-4471", "(970) 555-0142", "(970) 555-0143",
     "84-1234567"},
};

// Version 1 gives the changed set; any other number gives the defaults.
InvoiceOptionValues options(int version) {
    InvoiceOptionValues values; // first-run defaults
    if (version == 1) {
        values.optAll = true;
        values.optNoTax = false;
        values.cboRate = QStringLiteral("8.25");
        values.optFlat = false;
        values.optCal = true;
        values.txtRate = QStringLiteral("45.50");
        values.ckLabor = 1;
        values.ckShipping = 1;
        values.cboDiscount = QStringLiteral("2.0");
        values.cboDays = QStringLiteral("10");
        values.ckDiscount = 1;
        values.SoundAlarm = false;
    }
    return values;
}

} // namespace

QList<SavedFile> SavedFiles() {
    using namespace SetupOptions;
    using namespace Settings;
    // The counter's bytes are spelled out by hand, {45, 3} as "45,3\r\n", so a change to counters
    // must be made here too.
    return {
        {QStringLiteral("InvoiceCounter.txt"),
         {QByteArray("45,3\r\n"), QByteArray("366,32767\r\n")},
         [](int version) { InvoiceCounter::Save(counters[version]); }},
        {QStringLiteral("MyBusinessData.txt"),
         {FormatBusinessIdentity(identities[0]), FormatBusinessIdentity(identities[1])},
         [](int version) {
             // The save takes no argument, so the record must be in place first.
             BusinessIdentity = identities[version];
             SaveBusinessIdentity();
         }},
        {QStringLiteral("FreeInfo.txt"),
         {FormatInvoiceOptions(options(0)), FormatInvoiceOptions(options(1))},
         [](int version) {
             // The options are saved from the setup window's controls, as its save button does.
             const InvoiceOptionValues values = options(version);
             Forms::Setup()->PutOptions(values);
             // These two flags are set apart from the window's controls, also before the save.
             SoundAlarm = values.SoundAlarm;
             ShowPrompts = values.ShowPrompts;
             SaveInvoiceOptions();
         }},
    };
}
