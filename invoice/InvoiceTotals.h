#pragma once
// The amounts of the invoice record and every computation on them, free of widgets.
//
// The sub-total, tax, total, labor, shipping, miscellaneous and discount are all money. Each
// step answers the record it leads to, or nullopt when an amount would not fit the money type;
// the window then refuses the step and changes nothing.
#include "app/Money.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace InvoiceTotals {

struct Amounts {
    Money Total;      // sum of the posted lines' extensions
    Money Tax;        // sales tax
    Money GrandTotal; // invoice total; never includes the discount
    Money Labor;
    Money Ship;
    Money Misc;     // negative: a credit
    Money Discount; // early-payment discount, a note only
    friend bool operator==(const Amounts&, const Amounts&) = default;
};

enum class TaxMode { MaterialAndLabor, MaterialOnly, None };

// How a part of the invoice is declared for VAT: taxed at a rate (S), or untaxed as exempt (E),
// zero rated (Z) or not subject to VAT (O).
enum class VatCategory { Standard, Exempt, Zero, Outside };

struct TaxSettings {
    TaxSettings() = default;
    TaxSettings(TaxMode taxMode, const QString& rate) : mode(taxMode), rateText(rate) {}
    TaxMode mode = TaxMode::None;
    QString rateText; // the tax rate in percent, e.g. "6.0"
    // A second rate a line may take ("7"), empty when there is none.
    QString reducedRateText;
    // The tax is worked out per rate whatever the lines (the seller's VAT details are set);
    // without it, only once a line takes the reduced rate.
    bool perRate = false;
    // How the parts left untaxed are declared.
    VatCategory untaxed = VatCategory::Outside;
};

// One part of the invoice for VAT: its amount, its category and, taxed, its rate's text.
struct VatPart {
    Money base;
    VatCategory category = VatCategory::Standard;
    QString rateText;
};
// The parts of one category and rate: their sum and its tax, rounded once over that sum.
struct VatGroup {
    VatCategory category = VatCategory::Standard;
    QString rateText; // the rate as the settings write it ("19.0"); "0" for an untaxed group
    Money base;
    Money tax;
    friend bool operator==(const VatGroup&, const VatGroup&) = default;
};
// The groups of the parts, taxed rates first (the highest first), then the untaxed categories in
// the order E, Z, O; two rate texts of the same number ("7" and "7.0") are one rate. Parts of 0
// are left out. nullopt when a sum or a tax does not fit the money type.
std::optional<QList<VatGroup>> VatBreakdown(const QList<VatPart>& parts);
// A rate's text as printed: its number without trailing zeros, the locale's decimal separator
// ("19", "7,5" under de_DE).
QString RateShown(const QString& rateText);
// The letter of a category in an e-invoice (S, E, Z, O).
QChar CategoryCode(VatCategory category);

// `amount` × the leading number of `percentText` (the settings file's form, a full stop before
// the decimals) ÷ 100, computed exactly and rounded once to the currency's unit (halves away
// from zero); nullopt when it does not fit.
std::optional<Money> PercentOf(Money amount, const QString& percentText);

// The quantity of a line: its whole text read by the locale's rules as a whole number of 0 or
// more ("1,000" is 1000 under en_US); nullopt for anything else ("2.5", "-5", "abc12") or a
// number too large to count with.
std::optional<std::int64_t> QuantityOf(const QString& text);
// Unit price × quantity; nullopt when it does not fit.
std::optional<Money> Extension(Money price, std::int64_t quantity);

// After a line with this extension is posted, or the line is removed: the sub-total changes by
// the extension, the tax is recomputed from the whole sub-total (kept as it is without tax) and
// the total is sub-total plus tax.
std::optional<Amounts> PostLine(const Amounts& amounts, Money extension, const TaxSettings& tax);
std::optional<Amounts> RemoveLine(const Amounts& amounts, Money extension, const TaxSettings& tax);

// The discount note: the sub-total × the discount percent ÷ 100.
std::optional<Amounts> WithDiscount(const Amounts& amounts, const QString& discountText);

// Calculated labor: the hourly rate, exact (the settings' rate, not its currency text), times
// the locale conversion of the hours text as written, rounded once to the currency's unit;
// nullopt when the hours are no number, either is negative or the product does not fit.
std::optional<Money> LaborOf(Money rate, const QString& hoursText);
// The same with the rate read from a text by the locale's rules (to the ten-thousandth).
std::optional<Money> LaborOf(const QString& rateText, const QString& hoursText);
// Accepting labor: labor is taxed (once) only when material and labor are taxed; the total is
// tax + sub-total + labor.
std::optional<Amounts> AcceptLabor(const Amounts& amounts, const TaxSettings& tax);
// Leaving the shipping box: total = tax + sub-total + labor + shipping (no miscellaneous).
std::optional<Amounts> WithShipping(const Amounts& amounts, Money ship);
// Leaving the miscellaneous box: total = tax + sub-total + labor + miscellaneous + shipping.
std::optional<Amounts> WithMisc(const Amounts& amounts, Money misc);

// The amount of an entry box: the locale conversion of its whole text (a currency text reads
// back as its amount) taken in the currency's unit; an empty box counts as 0.
MoneyReading ReadAmount(const QString& text);

} // namespace InvoiceTotals
