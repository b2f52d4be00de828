#pragma once
// The money type and every conversion between amounts and text.
//
// Money is a signed 64-bit count of ten-thousandths. Sums, differences and products by whole
// numbers are exact; any result outside the range throws MoneyOverflow so that no amount ever
// wraps silently. Amounts are shown through FormatCurrency alone.

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("amount too large") {}
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // Whole currency units (5 -> 5.0000). Throws MoneyOverflow when out of range.
    static Money fromWhole(std::int64_t whole);
    // Rounds to the nearest ten-thousandth (halves away from zero); nullopt for NaN, infinity
    // or a value outside the range.
    static std::optional<Money> fromDouble(double value);
    // As fromDouble, but throws MoneyOverflow instead of answering nullopt.
    static Money fromDoubleOrThrow(double value);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    // Product by a whole number, exact or MoneyOverflow.
    Money times(std::int64_t factor) const;
    // Rounds to `decimals` places (0..4), halves away from zero.
    Money roundedTo(int decimals) const;

    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// The one routine that shows an amount: the current locale's currency format (symbol, default
// decimals, grouping and negative form), computed from the exact amount.
QString FormatCurrency(Money amount);
// The same format keeping every decimal the amount has beyond the currency's (up to the
// ten-thousandth): a rate of 12.5 is "￥12.5" in yen, where FormatCurrency shows "￥13"; an amount
// with no more decimals than the currency shows looks as FormatCurrency shows it.
QString FormatCurrencyExact(Money amount);

// Outcome of reading a whole text as a number: a value, or the fact that the text is no number.
// An amount that is a number but does not fit the money type is reported as tooLarge.
struct MoneyReading {
    enum class Status { Ok, NotANumber, TooLarge };
    Status status = Status::NotANumber;
    Money value;
    bool ok() const { return status == Status::Ok; }
};

// Locale conversion of a whole text to money: accepts the locale's decimal point, digit grouping
// and currency symbol, a leading or trailing minus sign and the parenthesised negative form, so
// every text that FormatCurrency produces reads back as its amount. A group separator counts only
// where the locale's own formatting of that number puts one, or of a longer number among the
// same last digits (a locale that writes short numbers whole still reads each of their groups:
// "1.234,50" under es_ES, which writes 1234,50); anywhere else the text is NotANumber. Where the
// locale's decimal separator is a comma or no ASCII character (and a full stop is not its group
// separator), a full stop is also read as the decimal separator. Digits of any script are read
// as digits. Surrounding blanks are ignored; an empty text is NotANumber.
MoneyReading ReadLocaleMoney(const QString& text);

// A number box's text with the forms a keyboard or an input method types for the characters of a
// number put in their places: the full-width digits, comma, full stop, plus and minus
// (U+FF10-FF19, U+FF0C, U+FF0E, U+FF0B, U+FF0D, as a Japanese input method types them) become
// their ASCII forms, and the ASCII apostrophe becomes U+2019 where the locale groups with U+2019
// (de_CH writes 1’234.50; its keyboards type 1'234.50). The locale readers below read a text
// through it.
QString TypedNumberForms(QString text);

// Whether a character is a decimal separator, or a group separator, of the current locale as
// ReadLocaleMoney reads them (the full stop beside a decimal comma; any blank where the locale
// groups with a blank).
bool IsLocaleDecimalSeparator(QChar c);
bool IsLocaleGroupSeparator(QChar c);

// Locale conversion of a whole text to a double (same rules as ReadLocaleMoney).
std::optional<double> ReadLocaleDouble(const QString& text);

// A number exactly as written: its sign and its decimal digits, nothing rounded.
struct DecimalNumber {
    bool negative = false;
    QString integerDigits;  // ASCII digits
    QString fractionDigits; // ASCII digits
    bool point = false;     // a decimal separator was written (also in "5." and ".5")
};

// Locale conversion of a whole text to an exact decimal (same rules as ReadLocaleMoney).
std::optional<DecimalNumber> ReadLocaleDecimal(const QString& text);

// a × b computed exactly and rounded once to `decimals` places (0 to 4; by default the
// ten-thousandth), halves away from zero; nullopt when the product does not fit the money type.
std::optional<Money> RoundedProduct(const DecimalNumber& a, const DecimalNumber& b,
                                    int decimals = 4);

// An exact decimal rounded once to `decimals` places (0 to 4), halves away from zero.
MoneyReading RoundedMoney(const DecimalNumber& number, int decimals);
// The decimals the current locale's currency shows: 2 for the dollar or the euro, 0 for the yen
// or the won, 3 for the Kuwaiti dinar.
int CurrencyDecimals();
// The amount of a price box (the unit price, the hourly rate): its whole text
// read by the locale's rules, 0 or more with at most two decimals;
// taken in the currency's unit. NotANumber for anything else ("12.345", "-5.00").
MoneyReading ReadLocalePrice(const QString& text);
// The whole number of a quantity box: its whole text read by the locale's rules, a
// number of 0 or more without a decimal separator that fits a 64-bit integer; nullopt for any
// other text.
std::optional<std::int64_t> ReadLocaleQuantity(const QString& text);
// The amount a box's whole text stands for, taken in the currency's own unit: the locale
// conversion (ReadLocaleDecimal) rounded once to CurrencyDecimals().
MoneyReading TakeAmount(const QString& text);

// A number as the settings file writes it: its digits with a full stop as the decimal separator
// (as written: "6.0" stays "6.0", ".5" stays ".5"), a leading "-" when negative.
QString FullStopText(const DecimalNumber& number);
// A number written with a full stop and ASCII digits only, as the settings file holds it
// ("6.25", "-1", ".5"); nullopt for any other text, blanks included.
std::optional<DecimalNumber> ReadFullStopNumber(const QString& text);
// A number box's text as the settings file writes it: read by the locale's rules and written with
// a full stop (FullStopText: "6,25" under de_DE is "6.25"); a text that is a full-stop number
// already and no number by the locale's rules ("6.0" under de_DE, as the lists offer it) is kept
// byte for byte; nullopt for any other text.
std::optional<QString> FullStopNumberText(const QString& boxText);
// A settings file's full-stop number as the current locale writes it: the locale's decimal
// separator, digits and minus sign ("6.25" is "6,25" under fr_FR and de_DE, "٦٫٢٥" under ar_SA),
// ungrouped, reading back as the same number. Any other text is answered as it stands.
QString LocaleNumberText(const QString& fullStopText);

// Reads an amount whose decimal separator is always ".", whatever the locale: optional sign,
// digits, one ".", digits; blanks around it ignored.
MoneyReading ReadTypedMoney(const QString& text);

// The leading number of a text: blanks anywhere are ignored, then an optional sign, digits and
// one "." as the decimal separator whatever the locale; 0 when the text does not begin with a
// number. Used for the tax and discount percentages.
double LeadingNumber(const QString& text);
// The same leading number exactly as written (no digits at all: zero).
DecimalNumber LeadingDecimal(const QString& text);
