// The locale conversions against QLocale::toDouble, on texts a user can type into an amount box:
// digits, full stops, commas, minus signs, blanks, parentheses and the locale's own separators,
// digits and currency symbol. An accepted text has the value QLocale gives it (or gives its plain
// number, where QLocale refuses the decoration or, beside a decimal comma or a non-ASCII decimal
// separator, the full stop; or that plain number without its groups, where the locale groups
// short numbers in no text of its own), and a text QLocale reads is refused only for grouping a
// leading zero. The exact product of an accepted number and typed hours (calculated labor) agrees
// with 128-bit arithmetic.
//
// Input: the first byte picks the locale; each further byte picks one piece of the text.
#include "app/Money.h"
#include "fuzz/FuzzCheck.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct TypedLocale {
    QLocale locale;
    QStringList pieces;
};

TypedLocale typedLocale(const char* name) {
    TypedLocale typed{QLocale(QString::fromLatin1(name)), {}};
    const QLocale& locale = typed.locale;
    for (char c = '0'; c <= '9'; ++c)
        typed.pieces << QString(QChar(c));
    const QString zero = locale.zeroDigit();
    if (zero != u'0' && zero.size() == 1)
        for (int d = 0; d <= 9; ++d)
            typed.pieces << QString(QChar(zero.front().unicode() + d));
    typed.pieces << "."
                 << ","
                 << "-"
                 << " "
                 << "("
                 << ")" << locale.decimalPoint() << locale.groupSeparator() << locale.negativeSign()
                 << locale.currencySymbol();
    return typed;
}

const std::vector<TypedLocale>& locales() {
    static const std::vector<TypedLocale> all = [] {
        std::vector<TypedLocale> list;
        for (const char* name : {"en_US", "de_DE", "fr_FR", "de_CH", "en_IN", "hi_IN", "ar_EG",
                                 "fa_IR", "sv_SE", "es_ES", "pl_PL", "ja_JP", "bn_BD", "nl_NL"})
            list.push_back(typedLocale(name));
        return list;
    }();
    return all;
}

bool isMinus(QChar c) {
    return c == u'-' || c == QChar(0x2212);
}

// The plain number inside an accepted text, in the form QLocale::toDouble reads: without the
// currency symbol, direction marks and surrounding blanks, the parentheses or a trailing minus
// turned into a leading one, and, where the decimal separator is a comma or not ASCII (and a full
// stop does not group), a full stop as that separator.
QString plainNumber(const QLocale& locale, QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    text = text.trimmed();
    bool negative = false;
    if (text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2);
    }
    QString symbol = locale.currencySymbol();
    symbol.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    symbol = symbol.trimmed();
    if (!symbol.isEmpty())
        text.remove(symbol);
    text = text.trimmed();
    if (!text.isEmpty() && (isMinus(text.front()) || text.front() == u'+')) {
        negative = negative || isMinus(text.front());
        text = text.mid(1).trimmed();
    } else if (!text.isEmpty() && isMinus(text.back())) {
        negative = true;
        text.chop(1);
        text = text.trimmed();
    }
    const QString point = locale.decimalPoint();
    if ((point.size() != 1 || point.front() >= u'\x80' || point == u',') &&
        locale.groupSeparator() != u'.')
        text.replace(u'.', point);
    return (negative ? QStringLiteral("-") : QString()) + text;
}

// A plain number whose integer part is grouped at every three digits ("2.345,55"), without its
// group separators ("2345,55"): the form QLocale reads where the locale writes short numbers
// ungrouped (es_ES groups only from five digits) and so refuses the grouped one. Any other
// grouping answers nothing.
std::optional<QString> ungroupedByThrees(const QLocale& locale, const QString& plain) {
    const QString group = locale.groupSeparator();
    const qsizetype point = plain.indexOf(locale.decimalPoint());
    QString whole = point < 0 ? plain : plain.left(point);
    if (group.size() == 1 && group.front().isSpace()) // any blank groups where a blank does
        for (QChar& c : whole)
            if (c.isSpace())
                c = group.front();
    const QStringList groups = whole.split(group);
    if (group.isEmpty() || groups.size() < 2)
        return std::nullopt;
    QString first = groups.front();
    if (first.startsWith(u'-'))
        first.remove(0, 1);
    if (first.isEmpty() || first.size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return std::nullopt;
    return groups.join(QString()) + (point < 0 ? QString() : plain.mid(point));
}

// Factors for the exact product: one, and hours as a user types them.
const std::vector<DecimalNumber>& factors() {
    static const std::vector<DecimalNumber> all = {{false, "1", ""},
                                                   {false, "2", "66667"},
                                                   {false, "0", "00015"},
                                                   {true, "3", ""},
                                                   {false, "12", "5"}};
    return all;
}

// a × b rounded to ten-thousandths, halves away from zero, in 128-bit arithmetic; only for
// factors of at most 18 significant digits (nullopt: does not fit the money type).
std::optional<std::optional<Money>> smallProduct(const DecimalNumber& a, const DecimalNumber& b) {
    using Int128 = __int128;
    const auto mantissa = [](const DecimalNumber& n) -> std::optional<Int128> {
        QString digits = n.integerDigits + n.fractionDigits;
        while (digits.size() > 1 && digits.front() == u'0')
            digits.remove(0, 1);
        if (digits.size() > 18 || n.fractionDigits.size() > 30)
            return std::nullopt;
        return Int128(digits.toLongLong());
    };
    const auto x = mantissa(a);
    const auto y = mantissa(b);
    if (!x || !y)
        return std::nullopt; // too long to check this way
    Int128 product = *x * *y;
    const qsizetype decimals = a.fractionDigits.size() + b.fractionDigits.size();
    if (decimals > 4) {
        Int128 step = 1;
        for (qsizetype i = 4; i < decimals; ++i)
            step *= 10;
        product = (product + step / 2) / step;
    } else {
        for (qsizetype i = decimals; i < 4; ++i)
            product *= 10;
    }
    if (a.negative != b.negative)
        product = -product;
    if (product > std::numeric_limits<std::int64_t>::max() ||
        product < std::numeric_limits<std::int64_t>::min())
        return std::optional<Money>();
    return std::optional(Money::fromUnits(static_cast<std::int64_t>(product)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const TypedLocale& typed = locales()[data[0] % locales().size()];
    const QLocale& locale = typed.locale;
    if (QLocale() != locale)
        QLocale::setDefault(locale);
    QString text;
    for (std::size_t i = 1; i < size; ++i)
        text += typed.pieces.at(data[i] % typed.pieces.size());

    const MoneyReading money = ReadLocaleMoney(text);
    const std::optional<double> real = ReadLocaleDouble(text);
    FUZZ_CHECK_READERS_AGREE(money, real);

    bool localeOk = false;
    const double localeValue = locale.toDouble(text, &localeOk);
    if (real) {
        // An accepted text means what QLocale reads it as, or, where QLocale refuses it for its
        // decoration, what QLocale reads its plain number as.
        if (localeOk) {
            FUZZ_CHECK(*real == localeValue);
        } else {
            const QString plain = plainNumber(locale, text);
            bool plainOk = false;
            double plainValue = locale.toDouble(plain, &plainOk);
            if (!plainOk)
                if (const auto ungrouped = ungroupedByThrees(locale, plain))
                    plainValue = locale.toDouble(*ungrouped, &plainOk);
            FUZZ_CHECK(plainOk);
            FUZZ_CHECK(*real == plainValue);
        }
    }
    if (localeOk && money.status == MoneyReading::Status::NotANumber) {
        // QLocale also reads a grouped number with leading zeros ("0,123" under en_US as 123);
        // the readers refuse it, as it is more likely a misplaced decimal separator. Nothing else
        // that QLocale reads is refused.
        QString plain = plainNumber(locale, text);
        if (plain.startsWith(u'-'))
            plain.remove(0, 1);
        FUZZ_CHECK(!plain.isEmpty() && plain.front().digitValue() == 0);
        FUZZ_CHECK(plain.contains(locale.groupSeparator()) || plain.contains(u' '));
    }
    if (money.ok() && real) {
        const double units = *real * Money::Scale;
        FUZZ_CHECK(std::fabs(units - static_cast<double>(money.value.units())) <=
                   1.0 + std::fabs(units) * 1e-12);
    }
    if (money.ok()) {
        const auto exact = ReadLocaleDecimal(text);
        FUZZ_CHECK(exact.has_value());
        for (const DecimalNumber& hours : factors())
            if (const auto expected = smallProduct(*exact, hours))
                FUZZ_CHECK(RoundedProduct(*exact, hours) == *expected);
        FUZZ_CHECK(RoundedProduct(*exact, factors().front()) == std::optional(money.value));
    }
    return 0;
}
