// The money type, the currency formatter, the number readers and the code page.
#include "app/Codepage.h"
#include "app/Money.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <limits>

Q_DECLARE_METATYPE(Money)

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void roundingFromDouble_data();
    void roundingFromDouble();
    void overflowIsReported();
    void currencyText_data();
    void currencyText();
    void currencyTextKeepsDecimals_data();
    void currencyTextKeepsDecimals();
    void currencyReadsBack_data();
    void currencyReadsBack();
    void localeReading_data();
    void localeReading();
    void localeGrouping_data();
    void localeGrouping();
    void typedReading_data();
    void typedReading();
    void leadingNumber_data();
    void leadingNumber();
    void codePage();
};

// One unit is a ten-thousandth of the currency, so 3.75 becomes 37500 units. All the amounts in
// this file are written on that scale.
void TestMoney::roundingFromDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("units");
    QTest::newRow("exact") << 3.75 << qint64(37500);
    // 0.00005 is half a unit and rounds away from zero, to 1, and its negative to -1. The 0.49 of
    // a unit two rows down falls to 0.
    QTest::newRow("half up") << 0.00005 << qint64(1);
    QTest::newRow("half away negative") << -0.00005 << qint64(-1);
    QTest::newRow("below half") << 0.000049 << qint64(0);
    QTest::newRow("large") << 123456789.1234 << qint64(1234567891234);
    // Floats near 131072 lie 1/64 apart, so 131072.01f really holds 131072.015625. That is
    // 1310720156.25 units, which rounds to 1310720156 and not to the 1310720100 the literal
    // suggests.
    QTest::newRow("float sub-total") << double(131072.01f) << qint64(1310720156);
}

void TestMoney::roundingFromDouble() {
    QFETCH(double, value);
    QFETCH(qint64, units);
    const auto money = Money::fromDouble(value);
    // Checked first, because dereferencing an empty optional on the next line would be undefined
    // behaviour.
    QVERIFY(money.has_value());
    QCOMPARE(money->units(), units);
}

// Arithmetic past the 64-bit range has to throw instead of wrapping round, while a conversion from
// double answers with an empty optional. Callers therefore need a different check for each.
void TestMoney::overflowIsReported() {
    const Money max = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Money min = Money::fromUnits(std::numeric_limits<std::int64_t>::min());
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, max + Money::fromUnits(1));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, min - Money::fromUnits(1));
    // The signed range holds one more negative value than positive ones, so the smallest amount
    // has no counterpart to negate to.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -min);
    // One whole is 10000 units; times 10^15 that gives 10^19, above the limit of about 9.22 *
    // 10^18. The next line reaches the same figure by scaling a whole amount.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromWhole(1).times(1'000'000'000'000'000));
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromWhole(1'000'000'000'000'000));
    QVERIFY(!Money::fromDouble(1e15).has_value());
    // NaN fails every ordered comparison, so a plain "is it above the limit" test would let it
    // through; it has to come back empty like the infinities.
    QVERIFY(!Money::fromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    QVERIFY(!Money::fromDouble(std::numeric_limits<double>::infinity()).has_value());
    // Subtracting first keeps the intermediate result in range, so the sum may land exactly on the
    // maximum without throwing. In the other order the addition would overflow.
    QCOMPARE((max - Money::fromUnits(1) + Money::fromUnits(1)).units(), max.units());
    QCOMPARE(Money::fromUnits(12500).times(3).units(), qint64(37500));
}

void TestMoney::currencyText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US zero") << "en_US" << qint64(0) << "$0.00";
    QTest::newRow("en_US grouping") << "en_US" << qint64(12345678900) << "$1,234,567.89";
    QTest::newRow("en_US negative") << "en_US" << qint64(-50000) << "($5.00)";
    // 12350 units are 1.2350, exactly halfway between two cents. The half goes away from zero, to
    // 1.24, and the negative row mirrors it with 1.24 in parentheses.
    QTest::newRow("en_US rounds half away") << "en_US" << qint64(12350) << "$1.24";
    QTest::newRow("en_US negative rounds") << "en_US" << qint64(-12350) << "($1.24)";
    // Doubles of this size in units lie 1024 apart, about a tenth of a dollar, so the cents
    // survive only if the formatter stays with integers all the way.
    QTest::newRow("en_US beyond double precision")
        << "en_US" << qint64(9'000'000'000'000'012'300) << "$900,000,000,000,001.23";
    // The blank before the euro sign is a no-break space, U+00A0; an ordinary space in the
    // expected text would fail the comparison.
    QTest::newRow("de_DE") << "de_DE" << qint64(12345678900)
                           << QString::fromUtf8("1.234.567,89\u00A0€");
    QTest::newRow("de_DE negative")
        << "de_DE" << qint64(-50000) << QString::fromUtf8("-5,00\u00A0€");
    // Yen are shown without decimals, so 1234.5 rounds away from zero to 1,235.
    QTest::newRow("ja_JP no decimals")
        << "ja_JP" << qint64(12345000) << QString::fromUtf8("￥1,235");
}

void TestMoney::currencyText() {
    QFETCH(QString, locale);
    QFETCH(qint64, units);
    QFETCH(QString, text);
    // FormatCurrency takes no locale argument, so the pin has to be in place before the call and
    // stay alive until the text is compared.
    PinnedLocale pin(locale);
    QCOMPARE(FormatCurrency(Money::fromUnits(units)), text);
}

// The exact formatter never rounds to the currency's usual decimals: it starts from that number
// and adds places only where the amount needs them. 12.5 yen keeps its half here, where
// FormatCurrency would round it away.
void TestMoney::currencyTextKeepsDecimals_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("yen, a half") << "ja_JP" << qint64(125000) << QString::fromUtf8("￥12.5");
    QTest::newRow("yen, whole") << "ja_JP" << qint64(130000) << QString::fromUtf8("￥13");
    QTest::newRow("yen, zero") << "ja_JP" << qint64(0) << QString::fromUtf8("￥0");
    // -12345678 units are -1234.5678, so all four stored decimals appear, along with the grouping
    // and the parentheses.
    QTest::newRow("yen, grouped, negative")
        << "ja_JP" << qint64(-12345678) << QString::fromUtf8("(￥1,234.5678)");
    QTest::newRow("dollars, cents as shown") << "en_US" << qint64(450000) << "$45.00";
    // 451250 units are 45.1250: the third decimal is needed and shown, the closing zero is
    // dropped. The row above keeps .00 because two places are the dollar's minimum.
    QTest::newRow("dollars, a tenth of a cent") << "en_US" << qint64(451250) << "$45.125";
    QTest::newRow("euros") << "de_DE" << qint64(125000) << QString::fromUtf8("12,50\u00A0€");
}

void TestMoney::currencyTextKeepsDecimals() {
    QFETCH(QString, locale);
    QFETCH(qint64, units);
    QFETCH(QString, text);
    PinnedLocale pin(locale);
    QCOMPARE(FormatCurrencyExact(Money::fromUnits(units)), text);
}

// Whatever FormatCurrency writes, ReadLocaleMoney must read back to the same units. The locales
// differ in separators, digits, grouping and the place of sign and symbol.
void TestMoney::currencyReadsBack_data() {
    QTest::addColumn<QString>("locale");
    for (const char* name : {"en_US", "de_DE", "fr_FR", "de_CH", "nl_NL", "en_GB", "ar_EG", "en_IN",
                             "hi_IN", "sv_SE", "es_ES", "pl_PL"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMoney::currencyReadsBack() {
    QFETCH(QString, locale);
    PinnedLocale pin(locale);
    // None of these amounts has more than two decimals (12345678900 units are 1,234,567.89), so
    // formatting loses nothing and the units can be compared for equality. A locale without
    // decimals would need other amounts.
    for (qint64 units : {qint64(0), qint64(37500), qint64(-50000), qint64(12345678900),
                         qint64(-98765432100), qint64(1000000000000)}) {
        const QString text = FormatCurrency(Money::fromUnits(units));
        const MoneyReading reading = ReadLocaleMoney(text);
        // The message shows the formatted text, because the row name gives only the locale and not
        // which of the amounts failed.
        QVERIFY2(reading.ok(), qPrintable(text));
        QCOMPARE(reading.value.units(), units);
    }
}

void TestMoney::localeReading_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("units");
    // The statuses travel as int, so the column needs no support for the enum type; the test casts
    // the reading's status the same way.
    const int ok = int(MoneyReading::Status::Ok);
    const int nan = int(MoneyReading::Status::NotANumber);
    const int big = int(MoneyReading::Status::TooLarge);
    QTest::newRow("plain") << "en_US"
                           << "12" << ok << qint64(120000);
    QTest::newRow("minus") << "en_US"
                           << "-5" << ok << qint64(-50000);
    QTest::newRow("decimals") << "en_US"
                              << " 2.5 " << ok << qint64(25000);
    QTest::newRow("symbol and minus") << "en_US"
                                      << "-$5.00" << ok << qint64(-50000);
    // Digits beyond the fourth decimal are rounded, not refused: half a unit becomes 1.
    QTest::newRow("five decimals round") << "en_US"
                                         << "0.00005" << ok << qint64(1);
    QTest::newRow("lone point") << "en_US"
                                << "." << nan << qint64(0);
    QTest::newRow("empty") << "en_US"
                           << "" << nan << qint64(0);
    QTest::newRow("letters") << "en_US"
                             << "abc" << nan << qint64(0);
    QTest::newRow("two points") << "en_US"
                                << "1.2.3" << nan << qint64(0);
    // Twenty nines form a proper number that does not fit in 64 bits, so the status is TooLarge
    // and not NotANumber.
    QTest::newRow("too large") << "en_US"
                               << "99999999999999999999" << big << qint64(0);
    QTest::newRow("de_DE comma") << "de_DE"
                                 << "2,5" << ok << qint64(25000);
    // The point groups thousands in German, so this is 45500 whole, or 455000000 units, and not
    // 45.5.
    QTest::newRow("de_DE point groups") << "de_DE"
                                        << "45.500" << ok << qint64(455000000);
}

void TestMoney::localeReading() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(qint64, units);
    PinnedLocale pin(locale);
    const MoneyReading reading = ReadLocaleMoney(text);
    QCOMPARE(int(reading.status), status);
    // A refused text promises nothing about its value; the 0 in those rows only fills the column.
    if (reading.ok())
        QCOMPARE(reading.value.units(), units);
}

// A group separator counts only where the locale's own formatting puts one; a text grouped any
// other way is no number rather than an amount off by a factor.
void TestMoney::localeGrouping_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    // Refused rows leave out the units; localeGrouping() returns before it looks at them.
    const auto row = [](const char* locale, const char* text, bool ok, qint64 units = 0) {
        QTest::addRow("%s %s", locale, text)
            << QString::fromLatin1(locale) << QString::fromUtf8(text) << ok << units;
    };
    // Simply dropping the comma would turn a decimal comma typed from habit into 25, ten times the
    // amount meant.
    row("en_US", "2,5", false);
    row("en_US", "12,50", false);
    row("en_US", "1,23", false);
    row("en_US", "1234,567", false);
    row("en_US", "12,34,567", false);
    row("en_US", "1,234,5", false);
    row("en_US", "1,,234", false);
    row("en_US", ",5", false);
    row("en_US", "0,123", false); // a leading zero is never grouped
    // Once the decimal point has been passed, no group separator may follow.
    row("en_US", "1,234.5,0", false);
    row("en_US", "1 234", false);
    row("en_US", "1,234", true, 12340000);
    row("en_US", "-1,234,567.89", true, -12345678900);
    row("en_US", "1234567.89", true, 12345678900);
    row("de_DE", "2.5", false);
    // Without the group rule this would read as 4550, a hundred times the 45.50 that was meant.
    row("de_DE", "45.50", false);
    row("de_DE", "1.23,5", false);
    row("de_DE", "2,5", true, 25000);
    row("de_DE", "1.234,50", true, 12345000);
    row("de_DE", "1.234.567", true, 12345670000);
    // es_ES writes four digits whole (1234,5) and reads them grouped as well; from five on it
    // groups them. Only a separator at a group of three counts.
    row("es_ES", "1234,5", true, 12345000);
    row("es_ES", "1.234,5", true, 12345000);
    row("es_ES", "12.345,5", true, 123455000);
    row("es_ES", "-1.234.567", true, -12345670000);
    row("es_ES", "1234.567", true, 12345670000); // the locale's own formatting of seven digits
    row("es_ES", "1.23,5", false);
    row("es_ES", "12.34", false);
    row("es_ES", "1.2345", false);
    row("es_ES", "0.123", false);
    row("pl_PL", "1 234,5", true, 12345000);
    row("pl_PL", "1 23,5", false);
    // Indian grouping: the last three digits, then pairs.
    row("en_IN", "12,34,567.89", true, 12345678900);
    // 1,00,000 is one hundred thousand: three digits at the end, then a pair, then the rest. That
    // makes 1000000000 units.
    row("en_IN", "1,00,000", true, 1000000000);
    row("en_IN", "1,234", true, 12340000);
    // Western grouping of the same digits is refused here, since the locale itself writes
    // 12,34,567.
    row("en_IN", "1,234,567", false);
    row("en_IN", "2,5", false);
    row("hi_IN", "₹12,34,567.50", true, 12345675000);
    row("hi_IN", "123,456", false);
    // Blank groups: a typed space stands for the locale's no-break space.
    row("fr_FR", "1 234,5", true, 12345000);
    row("fr_FR", "12 34,5", false);
    row("sv_SE", "1 234 567", true, 12345670000);
    // Where the decimal separator is U+066B, a full stop is one as well.
    row("ar_EG", "12.50", true, 125000);
    row("ar_EG", "١٢٫٥٠", true, 125000);
    row("ar_EG", "١٬٢٣٤٫٥", true, 12345000);
    // U+066C is the group separator here, and a single digit behind it is no group.
    row("ar_EG", "١٢٬٥", false);
    row("ar_EG", "12.5.0", false);
    row("ar_EG", "12,50", false);
    row("fa_IR", "45.75", true, 457500);
    row("fa_IR", "۴۵٫۷۵", true, 457500);
    // The program's own currency texts.
    row("en_US", "$1,234.50", true, 12345000);
    // Parentheses count as a minus sign, as FormatCurrency writes negative dollars.
    row("en_US", "($5.00)", true, -50000);
    row("de_DE", "1.234,50\u00A0€", true, 12345000);
    row("de_DE", "1.234,50 €", true, 12345000);
    // The invisible direction marks U+061C and U+200F surround the text as formatted and must not
    // make it unreadable. The next row does the same with U+200E and parentheses.
    row("ar_EG", "\u061C-١٬٢٣٤٫٥٠ ج.م.\u200F", true, -12345000);
    row("fa_IR", "\u200E(ریال ۱٬۲۳۵)", true, -12350000);
}

void TestMoney::localeGrouping() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    PinnedLocale pin(locale);
    const MoneyReading reading = ReadLocaleMoney(text);
    QCOMPARE(reading.ok(), ok);
    // The reader for doubles has to accept and refuse exactly the same texts as the money reader,
    // or one entry could count in one place and not in another.
    QCOMPARE(ReadLocaleDouble(text).has_value(), ok);
    if (!ok) {
        QCOMPARE(reading.status, MoneyReading::Status::NotANumber);
        return;
    }
    QCOMPARE(reading.value.units(), units);
    // The cast comes before the division, so the decimals survive: 12345000 units give 1234.5.
    QCOMPARE(*ReadLocaleDouble(text), double(units) / Money::Scale);
}

// Typed amounts use the full stop as decimal point in every row, so both locales expect identical
// results. The locale reader, by contrast, refuses 45.50 under de_DE.
void TestMoney::typedReading_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    for (const char* name : {"en_US", "de_DE"}) {
        const QString locale = QString::fromLatin1(name);
        QTest::newRow(qPrintable(locale + " 45.50")) << locale << "45.50" << true << qint64(455000);
        QTest::newRow(qPrintable(locale + " .5")) << locale << ".5" << true << qint64(5000);
        // The comma is refused even under de_DE, where it is the locale's own decimal separator.
        QTest::newRow(qPrintable(locale + " comma")) << locale << "45,50" << false << qint64(0);
        QTest::newRow(qPrintable(locale + " point")) << locale << "." << false << qint64(0);
    }
}

void TestMoney::typedReading() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    PinnedLocale pin(locale);
    const MoneyReading reading = ReadTypedMoney(text);
    QCOMPARE(reading.ok(), ok);
    if (ok)
        QCOMPARE(reading.value.units(), units);
}

// The number is taken from the front of the text and reading stops at the first character that
// does not fit. Text without a number gives 0, so a caller cannot tell it from a real zero.
void TestMoney::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("rate") << "6.0" << 6.0;
    QTest::newRow("fraction") << "8.25" << 8.25;
    // Blanks are dropped before reading, even between the digits and the point, so this gives 1.5
    // and stops at the percent sign.
    QTest::newRow("blanks ignored") << " 1 . 5 %" << 1.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("trailing text") << "7.0 percent" << 7.0;
    QTest::newRow("comma stops") << "1,5" << 1.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-2" << -2.0;
}

void TestMoney::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    PinnedLocale pin(QStringLiteral("de_DE")); // the full stop holds whatever the locale
    QCOMPARE(LeadingNumber(text), value);
}

void TestMoney::codePage() {
    const QString text = QString::fromUtf8("Café €5 – naïve");
    const QByteArray bytes = ToAnsi(text);
    // The literal is split because a hex escape swallows every hex digit after it: unsplit, \x80
    // and the 5 would merge into one escape.
    QCOMPARE(bytes, QByteArray("Caf\xe9 \x80"
                               "5 \x96 na\xefve"));
    QCOMPARE(FromAnsi(bytes), text);
    // A character outside the code page becomes one question mark. The clef takes two UTF-16 units
    // and still yields a single mark, so pairs must be handled together.
    QCOMPARE(ToAnsi(QString::fromUtf8("snow ☃ and 𝄞")), QByteArray("snow ? and ?"));
    QCOMPARE(AnsiCode(U'€'), 0x80);
    QCOMPARE(AnsiCode(U'☃'), -1);
    QCOMPARE(AnsiCode(U'A'), 65);
    // ASCII text takes a shorter road; it must agree with the converter byte for byte.
    QByteArray ascii;
    // Starts at 0 on purpose: the array keeps its own length, so a NUL byte is an ordinary member
    // and must survive the conversions too.
    for (int code = 0; code < 0x80; ++code)
        ascii += static_cast<char>(code);
    const QString converted = QStringDecoder("windows-1252").decode(ascii);
    QCOMPARE(FromAnsi(ascii), converted);
    QCOMPARE(QStringEncoder("windows-1252").encode(converted), ascii);
    // Indexing by code relies on each byte having decoded to exactly one character, which the
    // comparison with the encoder's output above supports.
    for (int code = 0; code < 0x80; ++code)
        QCOMPARE(AnsiCode(converted.at(code).unicode()), code);
    QCOMPARE(ToAnsi(converted), ascii);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
