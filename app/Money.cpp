#include "app/Money.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Int128 = __int128;

constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinUnits = std::numeric_limits<std::int64_t>::min();

// The one gate for the arithmetic operators: a sum or product of two 64-bit values fits in 128
// bits, so the exact result exists before it is compared with the range.
std::int64_t checkedUnits(Int128 value) {
    if (value > MaxUnits || value < MinUnits)
        throw MoneyOverflow();
    return static_cast<std::int64_t>(value);
}

// Callers here pass 0 to 4; a negative exponent would answer 1.
std::int64_t powerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

struct NumberRules {
    bool typedForms = false; // full-width forms and the ASCII apostrophe read as typed (below)
    QString decimalPoint;
    QString alternativePoint; // a second decimal separator; empty: none
    QString groupSeparator;   // empty: no grouping accepted
    QString currencySymbol;   // empty: no symbol accepted
    bool parentheses = false;
    QLocale locale = QLocale::c(); // places the group separators
};

bool isMinus(QChar c) {
    return c == u'-' || c == QChar(0x2212);
}

// Right-to-left locales wrap their currency texts and symbols in invisible direction marks
// (U+200E, U+200F, U+061C); they carry no part of the number.
QString withoutFormatMarks(QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

// Where the locale's own formatting of a whole number of `digits` digits puts its group
// separators: one character per digit ('d') or separator ('s'). Only the digit count matters, so
// a double of that many digits stands in for numbers too long for an integer type. Empty when no
// such double exists.
QString groupingShape(const QLocale& locale, qsizetype digits) {
    // The factor 1.5 keeps the value well clear of a power of ten, so a slightly inexact pow
    // cannot change the digit count. Four digits give 1500, which en_US writes as "1,500", shape
    // "dsddd".
    const double value = 1.5 * std::pow(10.0, static_cast<double>(digits - 1));
    if (digits < 1 || !std::isfinite(value))
        return QString();
    QString shape;
    for (QChar c : locale.toString(value, 'f', 0))
        shape += c.isDigit() ? u'd' : u's';
    return shape;
}

// Whether a whole number of `digits` digits typed with its separators where `shape` has them
// (groupingShape's form) is grouped as the locale groups: where its own formatting of that number
// puts the separators, or where its formatting of any longer number puts them among the same last
// digits. The second way reads a separator at every group in a locale that leaves short numbers
// whole: es_ES writes 1234 but 12.345, and "1.234" is 1234 there as it is in de_DE.
bool groupedAsLocale(const QLocale& locale, const QString& shape, qsizetype digits) {
    if (shape == groupingShape(locale, digits))
        return true;
    // Enough digits more that every group of the number is written, whatever the locale's
    // minimum for its first separator.
    constexpr qsizetype MoreDigits = 6;
    return groupingShape(locale, digits + MoreDigits).endsWith(shape);
}

bool startsWithAny(QStringView text, QStringView first, QStringView second) {
    return (!first.isEmpty() && text.startsWith(first)) ||
           (!second.isEmpty() && text.startsWith(second));
}

// Splits text into sign and digits under the given rules; nullopt when it is no number. A group
// separator counts only where the locale groups the same number (groupedAsLocale), so that "2,5"
// under en_US or "45.50" under de_DE is no number rather than 25 or 4550.
std::optional<DecimalNumber> splitNumber(QString text, NumberRules rules) {
    DecimalNumber parts;
    if (rules.typedForms)
        text = TypedNumberForms(text);
    text = withoutFormatMarks(text).trimmed();
    rules.currencySymbol = withoutFormatMarks(rules.currencySymbol).trimmed();
    if (rules.parentheses && text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')')) {
        parts.negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    if (!rules.currencySymbol.isEmpty())
        text.remove(rules.currencySymbol);
    text = text.trimmed();
    bool signSeen = parts.negative;
    if (!text.isEmpty() && (isMinus(text.front()) || text.front() == u'+')) {
        if (signSeen)
            return std::nullopt;
        parts.negative = isMinus(text.front());
        signSeen = true;
        text = text.mid(1).trimmed();
    } else if (!text.isEmpty() && isMinus(text.back())) {
        if (signSeen)
            return std::nullopt;
        parts.negative = true;
        text.chop(1);
        text = text.trimmed();
    }
    const bool spaceGroups =
        !rules.groupSeparator.isEmpty() && rules.groupSeparator.front().isSpace();
    bool inFraction = false;
    QString shape; // the integer part as typed, in the form groupingShape answers
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QStringView rest = QStringView(text).mid(i);
        const int digit = c.digitValue();
        if (digit >= 0 && c.category() == QChar::Number_DecimalDigit) {
            (inFraction ? parts.fractionDigits : parts.integerDigits) += QChar(u'0' + digit);
            if (!inFraction)
                shape += u'd';
        } else if (!inFraction && startsWithAny(rest, rules.decimalPoint, rules.alternativePoint)) {
            inFraction = true;
            parts.point = true;
            const QString& point =
                rest.startsWith(rules.decimalPoint) && !rules.decimalPoint.isEmpty()
                    ? rules.decimalPoint
                    : rules.alternativePoint;
            i += point.size() - 1;
        } else if (!inFraction && !rules.groupSeparator.isEmpty() &&
                   (rest.startsWith(rules.groupSeparator) || (spaceGroups && c.isSpace())) &&
                   !parts.integerDigits.isEmpty()) {
            i += (c.isSpace() ? 1 : rules.groupSeparator.size()) - 1;
            shape += u's';
        } else {
            return std::nullopt;
        }
    }
    if (parts.integerDigits.isEmpty() && parts.fractionDigits.isEmpty())
        return std::nullopt;
    if (shape.contains(u's') && (parts.integerDigits.startsWith(u'0') ||
                                 !groupedAsLocale(rules.locale, shape, parts.integerDigits.size())))
        return std::nullopt;
    return parts;
}

// The digits as money, rounded once to `decimals` places (halves away from zero).
MoneyReading partsToMoney(const std::optional<DecimalNumber>& parts, int decimals = 4) {
    MoneyReading reading;
    if (!parts)
        return reading;
    decimals = std::clamp(decimals, 0, 4);
    Int128 units = 0;
    for (QChar c : parts->integerDigits) {
        units = units * 10 + (c.unicode() - u'0');
        // Stopping here keeps the 128-bit total from overflowing on a very long digit string.
        if (units > Int128(MaxUnits)) {
            reading.status = MoneyReading::Status::TooLarge;
            return reading;
        }
    }
    units *= Money::Scale;
    const QString frac = parts->fractionDigits;
    // Missing decimals count as zero. For "1.255" with two decimals, 10000 + 2000 + 500 gives
    // 12500 units, and the dropped 5 below adds 100, making 12600, or 1.26.
    for (int place = 0; place < decimals; ++place) {
        const int digit = place < frac.size() ? frac.at(place).unicode() - u'0' : 0;
        units += digit * powerOfTen(3 - place);
    }
    if (frac.size() > decimals && frac.at(decimals).unicode() >= u'5')
        units += powerOfTen(4 - decimals);
    if (parts->negative)
        units = -units;
    // Tested after the sign is applied, since the negative range reaches one unit further than the
    // positive one.
    if (units > MaxUnits || units < MinUnits) {
        reading.status = MoneyReading::Status::TooLarge;
        return reading;
    }
    reading.status = MoneyReading::Status::Ok;
    reading.value = Money::fromUnits(static_cast<std::int64_t>(units));
    return reading;
}

// Builds a plain "-12.5" form for the C locale, putting "0" before a bare fraction. A number too
// large for a finite double answers nullopt.
std::optional<double> partsToDouble(const std::optional<DecimalNumber>& parts) {
    if (!parts)
        return std::nullopt;
    QString ascii = (parts->negative ? QStringLiteral("-") : QString()) +
                    (parts->integerDigits.isEmpty() ? QStringLiteral("0") : parts->integerDigits);
    if (!parts->fractionDigits.isEmpty())
        ascii += u'.' + parts->fractionDigits;
    bool ok = false;
    const double value = QLocale::c().toDouble(ascii, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The current locale's separators and symbol. Where its decimal separator is a comma or no ASCII
// character (U+066B in Arabic and Persian locales), a full stop is read as one too, unless the
// locale groups with it: many keyboards put a full stop on the number pad whatever the locale.
NumberRules localeRules() {
    const QLocale locale;
    NumberRules rules{true,
                      locale.decimalPoint(),
                      QString(),
                      locale.groupSeparator(),
                      locale.currencySymbol(),
                      true,
                      locale};
    const bool asciiPoint = rules.decimalPoint.size() == 1 && rules.decimalPoint.front() < u'\x80';
    if ((!asciiPoint || rules.decimalPoint == u',') && rules.groupSeparator != u'.')
        rules.alternativePoint = QStringLiteral(".");
    return rules;
}

NumberRules typedRules() {
    return {false, QStringLiteral("."), QString(), QString(), QString(), false};
}

// The locale's number text of 1 with d decimals, as its currency format shows it.
struct CurrencyPattern {
    int decimals = 2;
    QString positive; // currency text of 1, with the number replaced by %1
    QString negative; // currency text of -1, likewise
};

CurrencyPattern makeCurrencyPattern(const QLocale& locale) {
    CurrencyPattern pattern;
    const QString one = locale.toCurrencyString(1.0);
    const QString minusOne = locale.toCurrencyString(-1.0);
    QString number;
    for (int d = 4; d >= 0; --d) {
        number = locale.toString(1.0, 'f', d);
        if (one.contains(number)) {
            pattern.decimals = d;
            break;
        }
    }
    pattern.positive = QString(one).replace(number, QStringLiteral("%1"));
    pattern.negative = QString(minusOne).replace(number, QStringLiteral("%1"));
    return pattern;
}

// The pattern of the locale asked for last: making it takes two currency texts and several
// numbers, and a window shows thousands of amounts in one locale.
const CurrencyPattern& currencyPattern(const QLocale& locale) {
    thread_local std::optional<std::pair<QLocale, CurrencyPattern>> last;
    if (!last || last->first != locale)
        last.emplace(locale, makeCurrencyPattern(locale));
    return last->second;
}

} // namespace

Money Money::fromWhole(std::int64_t whole) {
    return Money(checkedUnits(Int128(whole) * Scale));
}

std::optional<Money> Money::fromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const long double scaled = std::round(static_cast<long double>(value) * Scale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr long double limit = 9223372036854775808.0L;
    // The test must precede the cast, as converting an out-of-range value to an integer is
    // undefined. Exactly -2^63 is let through, being the lowest valid count.
    if (scaled >= limit || scaled < -limit)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(scaled));
}

// NaN and infinity also end in MoneyOverflow here, not just values that are too large.
Money Money::fromDoubleOrThrow(double value) {
    const auto money = fromDouble(value);
    if (!money)
        throw MoneyOverflow();
    return *money;
}

Money Money::operator+(Money other) const {
    return Money(checkedUnits(Int128(units_) + other.units_));
}
// Subtracts directly rather than adding the negated amount, because negating the lowest amount
// throws even where the difference itself would fit.
Money Money::operator-(Money other) const {
    return Money(checkedUnits(Int128(units_) - other.units_));
}
Money Money::operator-() const {
    return Money(checkedUnits(-Int128(units_)));
}
Money Money::times(std::int64_t factor) const {
    return Money(checkedUnits(Int128(units_) * factor));
}

Money Money::roundedTo(int decimals) const {
    if (decimals >= 4)
        return *this;
    const std::int64_t step = powerOfTen(4 - std::max(decimals, 0));
    // Works on the magnitude so that halves go away from zero on both sides; 128 bits are needed
    // since the lowest amount has no positive 64-bit counterpart. To two places, 12350 units
    // become (12350 + 50) / 100 * 100 = 12400, and -12350 become -12400. Rounding up at the edge
    // of the range can throw.
    Int128 magnitude = units_ < 0 ? -Int128(units_) : Int128(units_);
    magnitude = (magnitude + step / 2) / step * step;
    return Money(checkedUnits(units_ < 0 ? -magnitude : magnitude));
}

namespace {
// An amount in the locale's currency pattern with `decimals` places (0 to 4), rounded once.
QString currencyText(const QLocale& locale, const CurrencyPattern& pattern, Money amount,
                     int decimals) {
    const Money rounded = amount.roundedTo(decimals);
    const Int128 units = rounded.units();
    const Int128 magnitude = units < 0 ? -units : units;
    const std::int64_t step = powerOfTen(4 - decimals);
    const auto whole = static_cast<qulonglong>(magnitude / Money::Scale);
    const auto fraction = static_cast<qulonglong>((magnitude % Money::Scale) / step);
    QString number = locale.toString(whole);
    if (decimals > 0) {
        QString digits = locale.toString(fraction);
        digits.remove(locale.groupSeparator());
        while (digits.size() < decimals)
            digits.prepend(locale.zeroDigit());
        number += locale.decimalPoint() + digits;
    }
    return (units < 0 ? pattern.negative : pattern.positive).arg(number);
}
} // namespace

QString FormatCurrency(Money amount) {
    const QLocale locale;
    const CurrencyPattern& pattern = currencyPattern(locale);
    return currencyText(locale, pattern, amount, pattern.decimals);
}

QString FormatCurrencyExact(Money amount) {
    const QLocale locale;
    const CurrencyPattern& pattern = currencyPattern(locale);
    int decimals = 4; // the places the amount needs: trailing zeros of the ten-thousandths off
    for (std::int64_t units = amount.units(); decimals > pattern.decimals && units % 10 == 0;
         units /= 10)
        --decimals;
    return currencyText(locale, pattern, amount, std::max(decimals, pattern.decimals));
}

QString TypedNumberForms(QString text) {
    const bool apostropheGroups = QLocale().groupSeparator() == QString(QChar(0x2019));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0C)
            c = u',';
        else if (u == 0xFF0E)
            c = u'.';
        else if (u == 0xFF0B)
            c = u'+';
        else if (u == 0xFF0D)
            c = u'-';
        else if (u == u'\'' && apostropheGroups)
            c = QChar(0x2019);
    }
    return text;
}

bool IsLocaleDecimalSeparator(QChar c) {
    const NumberRules rules = localeRules();
    return rules.decimalPoint == c || rules.alternativePoint == c;
}

// Must accept the same characters as the group branch of splitNumber, including the rule that any
// blank will do where the locale groups with one.
bool IsLocaleGroupSeparator(QChar c) {
    const NumberRules rules = localeRules();
    if (rules.groupSeparator.isEmpty())
        return false;
    return rules.groupSeparator == c || (rules.groupSeparator.front().isSpace() && c.isSpace());
}

// Keeps four decimals whatever the currency shows: "12.345" under en_US is 123450 units here,
// while TakeAmount rounds it to 123500.
MoneyReading ReadLocaleMoney(const QString& text) {
    return partsToMoney(splitNumber(text, localeRules()));
}

std::optional<double> ReadLocaleDouble(const QString& text) {
    return partsToDouble(splitNumber(text, localeRules()));
}

std::optional<DecimalNumber> ReadLocaleDecimal(const QString& text) {
    return splitNumber(text, localeRules());
}

std::optional<Money> RoundedProduct(const DecimalNumber& a, const DecimalNumber& b, int decimals) {
    decimals = std::clamp(decimals, 0, 4);
    // Schoolbook product of the two digit strings, least significant digit first; the product
    // has as many decimals as both factors together.
    const QString x = a.integerDigits + a.fractionDigits;
    const QString y = b.integerDigits + b.fractionDigits;
    const qsizetype productDecimals = a.fractionDigits.size() + b.fractionDigits.size();
    // One slot per digit of both factors and one spare, which also keeps every index below in
    // range, as the product cannot have more decimals than the factors have digits.
    std::vector<std::uint32_t> product(static_cast<std::size_t>(x.size() + y.size()) + 1, 0);
    for (qsizetype i = 0; i < x.size(); ++i) {
        const std::uint32_t dx = x.at(x.size() - 1 - i).unicode() - u'0';
        if (dx == 0)
            continue;
        std::uint32_t carry = 0;
        std::size_t k = static_cast<std::size_t>(i);
        for (qsizetype j = 0; j < y.size(); ++j, ++k) {
            // At most 9 + 81 + 9 = 99, so the carry stays a single digit.
            const std::uint32_t sum =
                product[k] + dx * (y.at(y.size() - 1 - j).unicode() - u'0') + carry;
            product[k] = sum % 10;
            carry = sum / 10;
        }
        for (; carry != 0; ++k) {
            const std::uint32_t sum = product[k] + carry;
            product[k] = sum % 10;
            carry = sum / 10;
        }
    }
    // Keep the wanted decimals: drop the digits below them, rounding on the first one dropped,
    // then append zeros up to the four places of the money type.
    const qsizetype dropped = productDecimals - decimals;
    Int128 units = 0;
    // Reads from the top digit down to the last one kept. For 1.25 × 0.5 to two places the digits
    // are 625 with three decimals: one is dropped, 62 is rounded up to 63, and two zeros make 6300
    // units, or 0.63.
    for (std::size_t k = product.size();
         k-- > static_cast<std::size_t>(std::max<qsizetype>(dropped, 0));) {
        units = units * 10 + product[k];
        // One more than the highest count is tolerated because the lowest negative amount has that
        // magnitude; the final test, after the sign, decides.
        if (units > Int128(MaxUnits) + 1)
            return std::nullopt;
    }
    if (dropped > 0 && product[static_cast<std::size_t>(dropped - 1)] >= 5)
        ++units;
    // When the factors have fewer decimals than asked for, dropped is negative and more zeros are
    // needed: 3 × 2 to two places starts at -2 + 2 = 0 and appends four, giving 60000.
    for (qsizetype k = std::min<qsizetype>(dropped, 0) + decimals; k < 4; ++k) {
        units *= 10;
        if (units > Int128(MaxUnits) + 1)
            return std::nullopt;
    }
    if (a.negative != b.negative)
        units = -units;
    if (units > MaxUnits || units < MinUnits)
        return std::nullopt;
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

MoneyReading RoundedMoney(const DecimalNumber& number, int decimals) {
    return partsToMoney(number, decimals);
}

// Shares currencyPattern with FormatCurrency, so an amount from TakeAmount is rounded to the
// decimals that will be shown.
int CurrencyDecimals() {
    return currencyPattern(QLocale()).decimals;
}

MoneyReading ReadLocalePrice(const QString& text) {
    const std::optional<DecimalNumber> number = ReadLocaleDecimal(text);
    if (!number || number->negative || number->fractionDigits.size() > 2)
        return MoneyReading{};
    return RoundedMoney(*number, CurrencyDecimals());
}

std::optional<std::int64_t> ReadLocaleQuantity(const QString& text) {
    const std::optional<DecimalNumber> number = ReadLocaleDecimal(text);
    if (!number || number->negative || number->point)
        return std::nullopt;
    std::int64_t quantity = 0;
    for (QChar c : number->integerDigits) {
        const int digit = c.unicode() - u'0';
        if (quantity > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        quantity = quantity * 10 + digit;
    }
    return quantity;
}

MoneyReading TakeAmount(const QString& text) {
    return partsToMoney(splitNumber(text, localeRules()), CurrencyDecimals());
}

QString FullStopText(const DecimalNumber& number) {
    QString text = number.negative ? QStringLiteral("-") : QString();
    text += number.integerDigits;
    // Tests point rather than the fraction digits, so that "5." keeps its full stop.
    if (number.point)
        text += u'.' + number.fractionDigits;
    return text;
}

std::optional<DecimalNumber> ReadFullStopNumber(const QString& text) {
    qsizetype i = 0;
    DecimalNumber number;
    if (i < text.size() && text.at(i) == u'-') {
        number.negative = true;
        ++i;
    }
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            (number.point ? number.fractionDigits : number.integerDigits) += c;
        else if (c == u'.' && !number.point)
            number.point = true;
        else
            return std::nullopt;
    }
    // A lone "-", "." or "-." has no digits and is refused.
    if (number.integerDigits.isEmpty() && number.fractionDigits.isEmpty())
        return std::nullopt;
    return number;
}

std::optional<QString> FullStopNumberText(const QString& boxText) {
    // The locale's reading has priority: "1.234" under de_DE is a grouped 1234 and comes out as
    // "1234", not as a fraction.
    if (const std::optional<DecimalNumber> number = ReadLocaleDecimal(boxText))
        return FullStopText(*number);
    if (ReadFullStopNumber(boxText))
        return boxText;
    return std::nullopt;
}

QString LocaleNumberText(const QString& fullStopText) {
    if (!ReadFullStopNumber(fullStopText))
        return fullStopText;
    const QLocale locale;
    const char16_t zero =
        locale.zeroDigit().size() == 1 ? locale.zeroDigit().front().unicode() : char16_t(u'0');
    QString text;
    for (QChar c : fullStopText) {
        if (c == u'.')
            text += locale.decimalPoint();
        else if (c == u'-')
            text += locale.negativeSign();
        else
            text += QChar(char16_t(zero + (c.unicode() - u'0')));
    }
    // Written so, the number must read back as itself; else the settings file's form is shown.
    const std::optional<DecimalNumber> back = ReadLocaleDecimal(text);
    if (!back || FullStopText(*back) != fullStopText)
        return fullStopText;
    return text;
}

MoneyReading ReadTypedMoney(const QString& text) {
    return partsToMoney(splitNumber(text, typedRules()));
}

// Reading stops at the first character that does not fit, so "7.5 %" gives 7.5 and, with blanks
// dropped beforehand, "1 2%" gives 12.
DecimalNumber LeadingDecimal(const QString& text) {
    QString compact;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            compact += c;
    DecimalNumber number;
    qsizetype i = 0;
    if (i < compact.size() && (compact.at(i) == u'-' || compact.at(i) == u'+'))
        number.negative = compact.at(i++) == u'-';
    for (; i < compact.size(); ++i) {
        const QChar c = compact.at(i);
        if (c >= u'0' && c <= u'9')
            (number.point ? number.fractionDigits : number.integerDigits) += c;
        else if (c == u'.' && !number.point)
            number.point = true;
        else
            break;
    }
    if (number.integerDigits.isEmpty() && number.fractionDigits.isEmpty())
        return DecimalNumber{false, QStringLiteral("0"), QString(), false};
    return number;
}

double LeadingNumber(const QString& text) {
    const std::optional<double> value = partsToDouble(LeadingDecimal(text));
    // LeadingDecimal always supplies digits, so 0.0 is the answer here only for a number beyond
    // the range of a double.
    return value ? *value : 0.0;
}
