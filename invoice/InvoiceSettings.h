#pragma once
// The options the invoice uses, as one plain record taken from the options' values at the moment
// of use: the tax, the labor mode and rate, the add-ons each invoice starts with, the discount
// and the print style.
#include "app/Money.h"
#include "invoice/InvoiceTotals.h"
#include "settings/BusinessDetails.h"
#include "settings/InvoiceOptions.h"

#include <QString>

struct InvoiceSettings {
    // "NO Sales Tax" wins; else "Tax Material and Labor"; else (also with no button selected)
    // only the material is taxed. The rate is the tax combo's text as the settings file holds it.
    InvoiceTotals::TaxSettings tax;
    bool calculatedLabor = false; // labor is rate × hours; else the total is typed
    MoneyReading hourlyRate;      // the hourly rate, exact (shown rounded to the currency)
    // The add-ons each invoice starts with ticked.
    bool labor = false;
    bool shipping = false;
    bool misc = false;
    bool discount = false;
    QString discountText;   // the discount percent's text
    QString discountDays;   // printed in the discount note as it stands
    bool remittance = true; // print the remittance slip
    bool colour = true;     // print in colour
    // The business's European details (BusinessDetails.ini); all empty without the file.
    BusinessDetailsRecord details;
};

// The tax settings also take the reduced rate, the untaxed category and, when a seller's detail
// is set, the tax per rate from the details.
InvoiceSettings InvoiceSettingsOf(const InvoiceOptionValues& values,
                                  const BusinessDetailsRecord& details = {});

// The options the invoice uses as they stand now: those in force (CurrentInvoiceOptions), as
// loaded at start-up and edited in the setup window since, with the details in force.
InvoiceSettings CurrentInvoiceSettings();
