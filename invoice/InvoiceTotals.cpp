/*
 * Computes the invoice's amounts step by step, each step taking a record and returning a changed
 * copy, so a refused step leaves the caller's record as it was. Lines set the sub-total and tax,
 * then labor, shipping and miscellaneous rebuild the grand total from its parts. Percentages and
 * labor go through exact decimal products rounded once. The VAT breakdown stands apart: it groups
 * parts by category and rate and works out its own tax.
 */
#include "invoice/InvoiceTotals.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace InvoiceTotals {
namespace {

// Money's operators throw MoneyOverflow when a result doesn't fit; this turns the exception into
// the nullopt that callers expect. All money arithmetic of a step has to happen inside the
// callable.
template <typename F> std::optional<Amounts> checked(F step) {
    try {
        return step();
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

// Tax and grand total start again from the sub-total alone: tax on labor, and labor, shipping and
// miscellaneous in the total, come back only through the later steps. With mode None the old tax
// stays and is still added.
std::optional<Amounts> changeTotal(const Amounts& amounts, Money newTotal, const TaxSettings& tax) {
    Amounts result = amounts;
    result.Total = newTotal;
    if (tax.mode != TaxMode::None) {
        const auto newTax = PercentOf(result.Total, tax.rateText);
        if (!newTax)
            return std::nullopt;
        result.Tax = *newTax;
    }
    result.GrandTotal = result.Total + result.Tax;
    return result;
}

// An amount as its digits with its four decimals, for an exact product.
DecimalNumber decimalOf(Money amount) {
    const std::int64_t units = amount.units();
    // Negating as unsigned also works for the smallest 64-bit value, whose positive counterpart
    // doesn't fit a signed one.
    const std::uint64_t magnitude =
        units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    // Five digits at least leave one before the four decimals: 5 units become "00005", so "0" and
    // "0005"; 125000 units become "12" and "5000".
    const QString digits = QString::number(qulonglong(magnitude)).rightJustified(5, u'0');
    return DecimalNumber{units < 0, digits.left(digits.size() - 4), digits.right(4), true};
}

} // namespace

std::optional<Money> PercentOf(Money amount, const QString& percentText) {
    // The amount's digits with its four decimals, and the percent's digits moved two places to
    // the right (÷ 100), multiplied exactly.
    const DecimalNumber value = decimalOf(amount);
    DecimalNumber share = LeadingDecimal(percentText);
    // Padding to two digits gives a short percent enough to move: "6.0" becomes "06", then no
    // whole digits and the decimals "060", which is 0.060. "12.5" becomes 0.125.
    const QString whole = share.integerDigits.rightJustified(2, u'0');
    share.fractionDigits = whole.right(2) + share.fractionDigits;
    share.integerDigits = whole.left(whole.size() - 2);
    return RoundedProduct(value, share, CurrencyDecimals());
}

std::optional<std::int64_t> QuantityOf(const QString& text) {
    return ReadLocaleQuantity(text);
}

std::optional<Money> Extension(Money price, std::int64_t quantity) {
    try {
        return price.times(quantity);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

// The new sub-total is formed inside the lambda, so that checked also catches an overflow of this
// addition.
std::optional<Amounts> PostLine(const Amounts& amounts, Money extension, const TaxSettings& tax) {
    return checked([&] { return changeTotal(amounts, amounts.Total + extension, tax); });
}

std::optional<Amounts> RemoveLine(const Amounts& amounts, Money extension, const TaxSettings& tax) {
    return checked([&] { return changeTotal(amounts, amounts.Total - extension, tax); });
}

// GrandTotal stays as it is, since the discount is only a note. No checked is needed: PercentOf
// reports an overflow as nullopt and nothing is added.
std::optional<Amounts> WithDiscount(const Amounts& amounts, const QString& discountText) {
    const auto discount = PercentOf(amounts.Total, discountText);
    if (!discount)
        return std::nullopt;
    Amounts result = amounts;
    result.Discount = *discount;
    return result;
}

std::optional<Money> LaborOf(const QString& rateText, const QString& hoursText) {
    const auto rate = ReadLocaleDecimal(rateText);
    if (!rate || rate->negative)
        return std::nullopt;
    // The rate keeps four decimals and isn't cut to the currency's unit: 33.3333 for 3 hours gives
    // 99.9999, so 100.00 with two decimals, where 33.33 would give 99.99.
    const MoneyReading exact = RoundedMoney(*rate, 4);
    if (!exact.ok())
        return std::nullopt;
    return LaborOf(exact.value, hoursText);
}

std::optional<Money> LaborOf(Money rate, const QString& hoursText) {
    const auto hours = ReadLocaleDecimal(hoursText);
    if (rate.isNegative() || !hours || hours->negative)
        return std::nullopt;
    return RoundedProduct(decimalOf(rate), *hours, CurrencyDecimals());
}

// Expects Labor to be set and Tax to hold no labor tax yet, because the labor tax is added to what
// is there; a second run on its own result would tax the labor twice.
std::optional<Amounts> AcceptLabor(const Amounts& amounts, const TaxSettings& tax) {
    return checked([&]() -> std::optional<Amounts> {
        Amounts result = amounts;
        if (tax.mode == TaxMode::MaterialAndLabor) {
            const auto laborTax = PercentOf(result.Labor, tax.rateText);
            if (!laborTax)
                return std::nullopt;
            result.Tax = result.Tax + *laborTax;
        }
        result.GrandTotal = result.Tax + result.Total + result.Labor;
        return result;
    });
}

// The total is rebuilt from its parts, not raised by the amount, so entering shipping again
// replaces the old figure. Misc keeps its value but is out of the total until WithMisc runs.
std::optional<Amounts> WithShipping(const Amounts& amounts, Money ship) {
    return checked([&] {
        Amounts result = amounts;
        result.Ship = ship;
        result.GrandTotal = result.Tax + result.Total + result.Labor + result.Ship;
        return result;
    });
}

std::optional<Amounts> WithMisc(const Amounts& amounts, Money misc) {
    return checked([&] {
        Amounts result = amounts;
        result.Misc = misc;
        result.GrandTotal = result.Tax + result.Total + result.Labor + result.Misc + result.Ship;
        return result;
    });
}

namespace {
// A rate's digits without leading zeros in the whole part or trailing ones in the decimals, so
// that "7", "07" and "7.00" compare equal.
DecimalNumber plainRate(const QString& rateText) {
    DecimalNumber rate = LeadingDecimal(rateText);
    // The last digit stays, so that "00" becomes "0" and not an empty text.
    while (rate.integerDigits.size() > 1 && rate.integerDigits.startsWith(u'0'))
        rate.integerDigits.remove(0, 1);
    if (rate.integerDigits.isEmpty())
        rate.integerDigits = QStringLiteral("0");
    while (rate.fractionDigits.endsWith(u'0'))
        rate.fractionDigits.chop(1);
    return rate;
}
bool sameRate(const QString& a, const QString& b) {
    const DecimalNumber x = plainRate(a), y = plainRate(b);
    return x.negative == y.negative && x.integerDigits == y.integerDigits &&
           x.fractionDigits == y.fractionDigits;
}
// Higher rates first.
bool higherRate(const QString& a, const QString& b) {
    const DecimalNumber x = plainRate(a), y = plainRate(b);
    // Without leading zeros the longer whole part is the larger number, and parts of equal length
    // compare as text just as they do as numbers. Decimals compare digit by digit from the point,
    // so "5" rightly beats "25".
    if (x.integerDigits.size() != y.integerDigits.size())
        return x.integerDigits.size() > y.integerDigits.size();
    if (x.integerDigits != y.integerDigits)
        return x.integerDigits > y.integerDigits;
    return x.fractionDigits > y.fractionDigits;
}
} // namespace

std::optional<QList<VatGroup>> VatBreakdown(const QList<VatPart>& parts) {
    QList<VatGroup> groups;
    try {
        for (const VatPart& part : parts) {
            if (part.base == Money())
                continue;
            const bool taxed = part.category == VatCategory::Standard;
            // Untaxed parts get the rate "0" whatever their text says and are matched by category
            // alone, so each untaxed category has one group. A taxed group keeps the text of its
            // first part: "7" followed by "7.0" stays "7".
            const QString rate = taxed ? part.rateText : QStringLiteral("0");
            auto found = std::find_if(groups.begin(), groups.end(), [&](const VatGroup& g) {
                return g.category == part.category && (!taxed || sameRate(g.rateText, rate));
            });
            if (found == groups.end())
                groups.append(VatGroup{part.category, rate, part.base, Money()});
            else
                found->base = found->base + part.base;
        }
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
    // Taxes wait until all bases are complete. Two parts of 0.08 at 19 percent give 0.16 and a tax
    // of 0.03; rounded part by part they would give 0.02 twice, 0.04.
    for (VatGroup& group : groups) {
        if (group.category != VatCategory::Standard)
            continue;
        // Rounded once over the rate's whole base, so that the paper and an e-invoice agree.
        const auto tax = PercentOf(group.base, group.rateText);
        if (!tax)
            return std::nullopt;
        group.tax = *tax;
    }
    // Categories sort by their position in the VatCategory enum, so reordering it changes the
    // order of the groups.
    std::stable_sort(groups.begin(), groups.end(), [](const VatGroup& a, const VatGroup& b) {
        if (a.category != b.category)
            return int(a.category) < int(b.category);
        return a.category == VatCategory::Standard && higherRate(a.rateText, b.rateText);
    });
    return groups;
}

QString RateShown(const QString& rateText) {
    const DecimalNumber rate = plainRate(rateText);
    QString shown = rate.integerDigits;
    if (!rate.fractionDigits.isEmpty())
        shown += QLocale().decimalPoint() + rate.fractionDigits;
    return rate.negative ? u'-' + shown : shown;
}

QChar CategoryCode(VatCategory category) {
    switch (category) {
    case VatCategory::Standard:
        return u'S';
    case VatCategory::Exempt:
        return u'E';
    case VatCategory::Zero:
        return u'Z';
    case VatCategory::Outside:
        // Outside shares the final return, which also answers for a value that is no enumerator.
        break;
    }
    return u'O';
}

// Only a truly empty text counts as 0 here; one of blanks goes on to TakeAmount.
MoneyReading ReadAmount(const QString& text) {
    if (text.isEmpty())
        return MoneyReading{MoneyReading::Status::Ok, Money()};
    return TakeAmount(text);
}

} // namespace InvoiceTotals
