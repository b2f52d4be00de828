#include "invoice/InvoiceTotals.h"

#include <cmath>
#include <limits>

namespace InvoiceTotals {
namespace {

using Int128 = __int128;

// numerator ÷ denominator rounded to the nearest whole number, halves away from zero.
std::optional<Money> roundedQuotient(Int128 numerator, Int128 denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    Int128 n = numerator < 0 ? -numerator : numerator;
    const Int128 d = denominator < 0 ? -denominator : denominator;
    Int128 quotient = n / d;
    if (2 * (n % d) >= d)
        ++quotient;
    if (negative)
        quotient = -quotient;
    if (quotient > std::numeric_limits<std::int64_t>::max() ||
        quotient < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Money::fromUnits(static_cast<std::int64_t>(quotient));
}

template <typename F> std::optional<Amounts> checked(F step) {
    try {
        return step();
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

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

} // namespace

std::optional<Money> PercentOf(Money amount, const QString& percentText) {
    // The percentage counted in ten-thousandths of a percent, so that the product is exact.
    const double percent = LeadingNumber(percentText);
    if (!std::isfinite(percent) || std::fabs(percent) > 1e12)
        return std::nullopt;
    const auto percentUnits = static_cast<std::int64_t>(std::llround(percent * 10000));
    return roundedQuotient(Int128(amount.units()) * percentUnits, Int128(100) * 10000);
}

std::optional<std::int64_t> QuantityOf(const QString& text) {
    std::int64_t quantity = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        if (quantity > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        quantity = quantity * 10 + digit;
    }
    return quantity;
}

std::optional<Money> Extension(Money price, std::int64_t quantity) {
    try {
        return price.times(quantity);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<Amounts> PostLine(const Amounts& amounts, Money extension, const TaxSettings& tax) {
    return checked([&] { return changeTotal(amounts, amounts.Total + extension, tax); });
}

std::optional<Amounts> RemoveLine(const Amounts& amounts, Money extension, const TaxSettings& tax) {
    return checked([&] { return changeTotal(amounts, amounts.Total - extension, tax); });
}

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
    const auto hours = ReadLocaleDecimal(hoursText);
    if (!rate || !hours)
        return std::nullopt;
    return RoundedProduct(*rate, *hours);
}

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

MoneyReading ReadAmount(const QString& text) {
    if (text.isEmpty())
        return MoneyReading{MoneyReading::Status::Ok, Money()};
    return ReadLocaleMoney(text);
}

} // namespace InvoiceTotals
