#include "invoice/InvoiceTotals.h"

#include <limits>

namespace InvoiceTotals {
namespace {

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

// An amount as its digits with its four decimals, for an exact product.
DecimalNumber decimalOf(Money amount) {
    const std::int64_t units = amount.units();
    const std::uint64_t magnitude =
        units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    const QString digits = QString::number(qulonglong(magnitude)).rightJustified(5, u'0');
    return DecimalNumber{units < 0, digits.left(digits.size() - 4), digits.right(4), true};
}

} // namespace

std::optional<Money> PercentOf(Money amount, const QString& percentText) {
    // The amount's digits with its four decimals, and the percent's digits moved two places to
    // the right (÷ 100), multiplied exactly.
    const DecimalNumber value = decimalOf(amount);
    DecimalNumber share = LeadingDecimal(percentText);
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
    if (!rate || rate->negative)
        return std::nullopt;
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
    return TakeAmount(text);
}

} // namespace InvoiceTotals
