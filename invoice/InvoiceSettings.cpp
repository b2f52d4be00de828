/*
 * Translates the option values and business details into the one record the invoice works with.
 */
#include "invoice/InvoiceSettings.h"

InvoiceSettings InvoiceSettingsOf(const InvoiceOptionValues& values,
                                  const BusinessDetailsRecord& details) {
    InvoiceSettings settings;
    // Tested in this order, so "no tax" wins even if both buttons are set.
    settings.tax.mode = values.optNoTax ? InvoiceTotals::TaxMode::None
                        : values.optAll ? InvoiceTotals::TaxMode::MaterialAndLabor
                                        : InvoiceTotals::TaxMode::MaterialOnly;
    settings.tax.rateText = values.cboRate;
    settings.calculatedLabor = values.optCal;
    const std::optional<DecimalNumber> rate = ReadFullStopNumber(values.txtRate);
    // An unreadable or negative rate leaves hourlyRate at its default; a valid one keeps four
    // decimals, finer than a cent.
    if (rate && !rate->negative)
        settings.hourlyRate = RoundedMoney(*rate, 4);
    // Only the value 1 counts as ticked.
    settings.labor = values.ckLabor == 1;
    settings.shipping = values.ckShipping == 1;
    settings.misc = values.ckMisc == 1;
    settings.discount = values.ckDiscount == 1;
    settings.discountText = values.cboDiscount;
    settings.discountDays = values.cboDays;
    settings.remittance = values.optReturn;
    settings.colour = values.ckColor == 1;
    settings.details = details;
    settings.tax.reducedRateText = details.ReducedRate;
    settings.tax.perRate = details.hasSeller();
    // An empty or unknown category falls to Outside.
    settings.tax.untaxed =
        details.UntaxedCategory == QStringLiteral("E")   ? InvoiceTotals::VatCategory::Exempt
        : details.UntaxedCategory == QStringLiteral("Z") ? InvoiceTotals::VatCategory::Zero
                                                         : InvoiceTotals::VatCategory::Outside;
    return settings;
}

// Returns a copy, so later edits of the options don't reach a record already taken.
InvoiceSettings CurrentInvoiceSettings() {
    return InvoiceSettingsOf(Settings::CurrentInvoiceOptions(), Settings::CurrentBusinessDetails());
}
