// The locale conversions of a whole text (prices, amounts, rate, hours), the typed-amount
// reader and the readers of a typed payment's amount and date, under locales with different
// separators, symbols, digits and negative forms.
//
// Input: the first byte picks the locale and whether the text arrives as UTF-8 or Latin-1; the
// rest is the text.
#include "app/Money.h"
#include "fuzz/FuzzCheck.h"
#include "records/Payments.h"

#include <QLocale>
#include <cmath>
#include <vector>

namespace {

const std::vector<QLocale>& locales() {
    static const std::vector<QLocale> all = {
        QLocale::c(),     QLocale("en_US"), QLocale("de_DE"), QLocale("fr_FR"),
        QLocale("de_CH"), QLocale("en_IN"), QLocale("ja_JP"), QLocale("ar_EG"),
        QLocale("nl_NL"), QLocale("sv_SE"), QLocale("pt_BR"), QLocale("fa_IR"),
        QLocale("es_ES"), QLocale("en_GB"), QLocale("hi_IN"), QLocale("bn_BD"),
    };
    return all;
}

// Plain "-123.4567": the typed form of an amount.
QString typedText(Money amount) {
    const std::int64_t units = amount.units();
    const auto magnitude = units < 0 ? static_cast<std::uint64_t>(-(units + 1)) + 1
                                     : static_cast<std::uint64_t>(units);
    QString fraction = QString::number(magnitude % Money::Scale);
    while (fraction.size() < 4)
        fraction.prepend(u'0');
    return (units < 0 ? QStringLiteral("-") : QString()) +
           QString::number(magnitude / Money::Scale) + u'.' + fraction;
}

// Every currency text of an amount reads back as that amount, as shown.
void checkCurrencyRoundTrip(Money amount) {
    QString shown;
    try {
        shown = FormatCurrency(amount);
    } catch (const MoneyOverflow&) {
        return; // rounding to the shown decimals leaves the range: reported, not shown
    }
    const MoneyReading back = ReadLocaleMoney(shown);
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(FormatCurrency(back.value) == shown);
    FUZZ_CHECK(ReadLocaleDouble(shown).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t choice = data[0];
    const QLocale& locale = locales()[choice % locales().size()];
    if (QLocale() != locale)
        QLocale::setDefault(locale);
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const QString text = (choice & 0x80) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);

    const MoneyReading money = ReadLocaleMoney(text);
    const std::optional<double> real = ReadLocaleDouble(text);
    FUZZ_CHECK_READERS_AGREE(money, real);
    if (money.ok()) {
        const double units = *real * Money::Scale;
        FUZZ_CHECK(std::fabs(units - static_cast<double>(money.value.units())) <=
                   1.0 + std::fabs(units) * 1e-12);
        checkCurrencyRoundTrip(money.value);
        const MoneyReading typed = ReadTypedMoney(typedText(money.value));
        FUZZ_CHECK(typed.ok() && typed.value == money.value);
    }

    // A payment's amount is the locale's amount, more than zero, in the currency's decimals;
    // what it reads shows and reads back as itself.
    const PaymentAmountReading paid = ReadPaymentAmount(text);
    if (paid.ok()) {
        FUZZ_CHECK(money.ok() && paid.value == money.value && paid.value > Money());
        FUZZ_CHECK(paid.value.roundedTo(CurrencyDecimals()) == paid.value);
        const PaymentAmountReading back = ReadPaymentAmount(FormatCurrencyExact(paid.value));
        FUZZ_CHECK(back.ok() && back.value == paid.value);
    }
    FUZZ_CHECK(PaymentAmountRefusal(paid, text).isEmpty() == paid.ok());
    if (const std::optional<QDate> date = ReadTypedDate(text))
        FUZZ_CHECK(date->isValid());

    const MoneyReading typed = ReadTypedMoney(text);
    if (typed.ok()) {
        // A typed amount is made of blanks, invisible direction marks, a sign, digits and one "."
        // only.
        int points = 0;
        for (QChar c : text) {
            FUZZ_CHECK(c.isSpace() || c.isDigit() || c.category() == QChar::Other_Format ||
                       c == u'.' || c == u'-' || c == u'+' || c == QChar(0x2212));
            points += c == u'.';
        }
        FUZZ_CHECK(points <= 1);
        checkCurrencyRoundTrip(typed.value);
    }
    return 0;
}
