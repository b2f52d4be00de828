// The invoice's money computations: percentages, lines, labor, the add-on totals.
#include "invoice/InvoiceTotals.h"
#include "support/TestSupport.h"

#include <QTest>
#include <limits>

using namespace InvoiceTotals;

// Registers the two types as Qt meta types so that addColumn and QFETCH can carry them in the data
// tables below. The macro specializes a template of Qt's and has to stay at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Money)
Q_DECLARE_METATYPE(std::optional<Money>)

namespace {
// A unit is a ten-thousandth of the currency's main unit: 37500 units are 3.75 and one cent is 100
// units. Expected values are written in units wherever the fraction matters.
Money units(std::int64_t value) {
    return Money::fromUnits(value);
}
// whole(100) is the same amount as units(1000000).
Money whole(std::int64_t value) {
    return Money::fromWhole(value);
}
// The percent is kept as text and read when the tax is computed. All three settings carry the same
// 6.0, noTax included, so differing results come from the mode and not from a zero rate.
const TaxSettings materialAndLabor{TaxMode::MaterialAndLabor, "6.0"};
const TaxSettings materialOnly{TaxMode::MaterialOnly, "6.0"};
const TaxSettings noTax{TaxMode::None, "6.0"};
} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first to
// fill the table for the test of the same name. The class holds no fields, so nothing is carried
// from one test to the next; tests that depend on a locale pin it themselves.
class tst_InvoiceTotals : public QObject {
    Q_OBJECT
private slots:
    void percentOf_data();
    void percentOf();
    void quantityOf_data();
    void quantityOf();
    void priceOf_data();
    void priceOf();
    void extensionOverflowIsRefused();
    void postAndRemoveLines();
    void taxModesWithLabor_data();
    void taxModesWithLabor();
    void discountIsANoteOnly();
    void calculatedLabor_data();
    void calculatedLabor();
    void laborProductHalves_data();
    void laborProductHalves();
    void shippingThenMiscellaneous();
    void readAmount_data();
    void readAmount();
    void fiftyLinesAboveAMillion();
};

// An expected value without content means the result is refused; a Money of 0 is a valid answer.
// Text that is no number counts as 0 percent, while a result outside the 64-bit units is refused.
void tst_InvoiceTotals::percentOf_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<std::optional<Money>>("expected");
    QTest::newRow("6 % of 100") << "en_US" << whole(100) << "6.0" << std::optional(whole(6));
    // 0.225: taken in cents, halves away from zero
    QTest::newRow("6 % of 3.75") << "en_US" << units(37500) << "6.0" << std::optional(units(2300));
    QTest::newRow("1.5 % of 200") << "en_US" << whole(200) << "1.5" << std::optional(whole(3));
    QTest::newRow("blanks ignored") << "en_US" << whole(200) << " 1 .5" << std::optional(whole(3));
    QTest::newRow("no number") << "en_US" << whole(200) << "abc" << std::optional(Money());
    // 5 % of 1000 units is 50 units, exactly half a cent, and becomes 100 units; the next two rows
    // give the mirror case and 45 units, which falls to 0.
    QTest::newRow("half a cent rounds up")
        << "en_US" << units(1000) << "5" << std::optional(units(100)); // 0.005
    QTest::newRow("negative rounds away from 0")
        << "en_US" << units(-1000) << "5" << std::optional(units(-100));
    QTest::newRow("below half a cent")
        << "en_US" << units(900) << "5" << std::optional(Money()); // 0.0045
    // 6.2549 % of 100 is 6.2549: no rounding of the percent to a double first
    QTest::newRow("percent read exactly")
        << "en_US" << whole(100) << "6.2549" << std::optional(units(62500));
    // The currency of the locale sets the rounding step: 8 % of 1235 is 98.8 and becomes 99 whole
    // yen.
    QTest::newRow("whole yen") << "ja_JP" << whole(1235) << "8" << std::optional(whole(99));
    // The dinar is rounded to thousandths, which are 10 units: 1234.5 units become 1230, where
    // rounding to cents would give 1200.
    QTest::newRow("three places of the dinar")
        << "ar_KW" << units(12345) << "10" << std::optional(units(1230)); // 0.12345
    QTest::newRow("too large") << "en_US" << units(std::numeric_limits<std::int64_t>::max())
                               << "200" << std::optional<Money>();
    // The percent itself would fit 64 bits, but the result would be 10^16 whole, or 10^20 units,
    // above the limit of about 9.22 x 10^18.
    QTest::newRow("absurd percent")
        << "en_US" << whole(1) << "1000000000000000000" << std::optional<Money>();
}

void tst_InvoiceTotals::percentOf() {
    QFETCH(QString, locale);
    QFETCH(Money, amount);
    QFETCH(QString, percent);
    QFETCH(std::optional<Money>, expected);
    // PercentOf takes no locale argument, so the row's locale has to be pinned before the call.
    PinnedLocale pin(locale);
    QCOMPARE(PercentOf(amount, percent), expected);
}

// The same text can be valid or not depending on the locale: a point groups digits in German and
// starts decimals in English. Separators are accepted only where a group of three follows, so 2,5
// is refused in both locales, as misgrouped in one and as a decimal in the other.
void tst_InvoiceTotals::quantityOf_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1: no whole number, or too large
    QTest::newRow("3") << "en_US"
                       << "3" << qint64(3);
    QTest::newRow("leading zeros") << "en_US"
                                   << "007" << qint64(7);
    QTest::newRow("grouped") << "en_US"
                             << "1,000" << qint64(1000);
    QTest::newRow("grouped with points") << "de_DE"
                                         << "1.000" << qint64(1000);
    QTest::newRow("Arabic-Indic digits") << "ar_EG" << QString::fromUtf8("١٢") << qint64(12);
    QTest::newRow("empty") << "en_US"
                           << "" << qint64(-1);
    QTest::newRow("decimals") << "en_US"
                              << "2.5" << qint64(-1);
    QTest::newRow("decimal comma") << "de_DE"
                                   << "2,5" << qint64(-1);
    QTest::newRow("misgrouped") << "en_US"
                                << "2,5" << qint64(-1);
    QTest::newRow("a point alone after the digits") << "en_US"
                                                    << "2." << qint64(-1);
    QTest::newRow("negative") << "en_US"
                              << "-5" << qint64(-1);
    QTest::newRow("pasted letters after digits") << "en_US"
                                                 << "12ab" << qint64(-1);
    QTest::newRow("pasted letters before digits") << "en_US"
                                                  << "abc12.5" << qint64(-1);
    // 2^63 - 1 is the last quantity accepted; the next row is one higher and must be refused
    // rather than wrap to a negative number.
    QTest::newRow("largest") << "en_US"
                             << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("too large") << "en_US"
                               << "9223372036854775808" << qint64(-1);
    // Forty nines exceed 64 bits many times over, so an overflow check has to hold for every digit
    // and not just for the last one.
    QTest::newRow("very long") << "en_US" << QString(40, u'9') << qint64(-1);
}

void tst_InvoiceTotals::quantityOf() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    PinnedLocale pin(locale);
    const auto quantity = QuantityOf(text);
    // The -1 of the table stands for an empty result and can't clash with a real quantity, as
    // negative input is refused too.
    if (expected < 0)
        QVERIFY(!quantity);
    else
        QCOMPARE(quantity, std::optional<std::int64_t>(expected));
}

void tst_InvoiceTotals::priceOf_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // units; -1: refused
    QTest::newRow("plain") << "en_US"
                           << "4.00" << qint64(40000);
    QTest::newRow("grouped") << "de_DE"
                             << "1.234,50" << qint64(12345000);
    QTest::newRow("Arabic decimal separator")
        << "ar_SA" << QString::fromUtf8("14٫95") << qint64(149500);
    // French does not group with a full stop, so it can be taken as the decimal point. In German
    // it is the group separator, and the 1.23 below is refused instead of being guessed at.
    QTest::newRow("a full stop beside a decimal comma") << "fr_FR"
                                                        << "14.95" << qint64(149500);
    // Dropping the comma would turn 9,99 into 999, a hundred times what was probably meant, so the
    // text is refused.
    QTest::newRow("misgrouped") << "en_US"
                                << "9,99" << qint64(-1);
    QTest::newRow("a point among German groups") << "de_DE"
                                                 << "1.23" << qint64(-1);
    // A price with more decimals than the dollar has is refused here, whereas ReadAmount rounds
    // such a text.
    QTest::newRow("three decimals") << "en_US"
                                    << "12.345" << qint64(-1);
    QTest::newRow("negative") << "en_US"
                              << "-5.00" << qint64(-1);
    QTest::newRow("lone point") << "en_US"
                                << "." << qint64(-1);
    // For yen the extra decimal is not refused but rounded: 1234.5 becomes 1235, which is 12350000
    // units.
    QTest::newRow("yen taken whole, half away") << "ja_JP"
                                                << "1234.5" << qint64(12350000);
    QTest::newRow("yen below half") << "ja_JP"
                                    << "0.49" << qint64(0);
}

void tst_InvoiceTotals::priceOf() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    PinnedLocale pin(locale);
    const MoneyReading price = ReadLocalePrice(text);
    // An expected 0 is a successful reading, as in the row of 0.49 yen, so only values below 0
    // stand for a refusal. The value is compared only when the reading succeeded.
    QCOMPARE(price.ok(), expected >= 0);
    if (expected >= 0)
        QCOMPARE(price.value, units(expected));
}

// A quantity of 0 gives an extension of 0 and not a refusal. The refused product is about 10^12
// units times 10^11, or 10^23, far beyond 64 bits.
void tst_InvoiceTotals::extensionOverflowIsRefused() {
    QCOMPARE(Extension(units(12500), 3), std::optional(units(37500)));
    QCOMPARE(Extension(units(12500), 0), std::optional(Money()));
    QVERIFY(!Extension(whole(99999999), 99999999999));
    // A sub-total that would leave the money type refuses the line as well.
    const Amounts nearlyFull{
        units(std::numeric_limits<std::int64_t>::max() - 5), {}, {}, {}, {}, {}, {}};
    // The sub-total is 5 units short of the maximum and the line adds 10. Tax is off here, so the
    // sum alone causes the refusal.
    QVERIFY(!PostLine(nearlyFull, units(10), noTax));
}

void tst_InvoiceTotals::postAndRemoveLines() {
    // 3 x 1.25 at 6 %: the tax is always taken from the whole sub-total, in cents.
    PinnedLocale locale("en_US");
    auto amounts = PostLine(Amounts{}, units(37500), materialOnly);
    // QVERIFY leaves the test on failure, which keeps the dereferences below from reaching an
    // empty optional.
    QVERIFY(amounts);
    QCOMPARE(amounts->Total, units(37500));
    QCOMPARE(amounts->Tax, units(2300)); // 0.225
    QCOMPARE(amounts->GrandTotal, units(39800));
    amounts = PostLine(*amounts, units(33300), materialOnly);
    QCOMPARE(amounts->Total, units(70800));
    QCOMPARE(amounts->Tax, units(4200)); // 0.4248, not 0.23 + 0.20
    // Removing a line takes the tax anew from the remaining 3.33. Subtracting the removed line's
    // own tax of 0.23 from 0.42 would leave 0.19 instead of 0.20.
    amounts = RemoveLine(*amounts, units(37500), materialOnly);
    QCOMPARE(amounts->Total, units(33300));
    QCOMPARE(amounts->Tax, units(2000)); // 0.1998
    QCOMPARE(amounts->GrandTotal, units(35300));
    // Without tax the tax stays as it is (0 for a whole invoice).
    const auto untaxed = PostLine(Amounts{}, whole(100), noTax);
    QCOMPARE(untaxed->Tax, Money());
    QCOMPARE(untaxed->GrandTotal, whole(100));
}

void tst_InvoiceTotals::taxModesWithLabor_data() {
    // The mode travels as int because TaxMode has no meta type declaration here; the test casts it
    // back.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");
    // With 100 of material and 50 of labor at 6 %, the tax is 9 on the 150 here, 6 on the 100 in
    // the next row and 0 in the last. Labor is part of the grand total in all three.
    QTest::newRow("material and labor") << int(TaxMode::MaterialAndLabor) << "$9.00"
                                        << "$159.00";
    QTest::newRow("material only") << int(TaxMode::MaterialOnly) << "$6.00"
                                   << "$156.00";
    QTest::newRow("no tax") << int(TaxMode::None) << "$0.00"
                            << "$150.00";
}

void tst_InvoiceTotals::taxModesWithLabor() {
    QFETCH(int, mode);
    QFETCH(QString, tax);
    QFETCH(QString, total);
    PinnedLocale locale("en_US");
    const TaxSettings settings{TaxMode(mode), "6.0"};
    auto amounts = PostLine(Amounts{}, whole(100), settings);
    // Labor is written straight into the amounts, which leaves the tax and grand total as they
    // were. AcceptLabor has to follow to bring both up to date.
    amounts->Labor = whole(50);
    amounts = AcceptLabor(*amounts, settings);
    QVERIFY(amounts);
    QCOMPARE(FormatCurrency(amounts->Tax), tax);
    QCOMPARE(FormatCurrency(amounts->GrandTotal), total);
}

void tst_InvoiceTotals::discountIsANoteOnly() {
    PinnedLocale locale("en_US");
    auto amounts = PostLine(Amounts{}, whole(200), noTax);
    // 1.5 % of 200 is recorded as 3.00, but the grand total stays at 200 and does not drop to 197.
    amounts = WithDiscount(*amounts, "1.5");
    QCOMPARE(FormatCurrency(amounts->Discount), QString("$3.00"));
    QCOMPARE(amounts->GrandTotal, whole(200));
}

// Rate and hours are both text as typed or displayed, so the rows cover reading as well as
// multiplying. Text that is no number, a negative factor or a product that does not fit gives an
// empty result, never 0.
void tst_InvoiceTotals::calculatedLabor_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<std::optional<Money>>("labor");
    QTest::newRow("rate shown as currency") << "en_US"
                                            << "$45.00"
                                            << "2.5" << std::optional(units(1125000));
    // The exact product is 11.10998889, which is rounded to 11.11, or 111100 units.
    QTest::newRow("33.3333 x 0.3333") << "en_US"
                                      << "33.3333"
                                      << "0.3333" << std::optional(units(111100));
    // 400.0005 in cents: the hours are not rounded to 2.67 first, which would give 400.50.
    QTest::newRow("hours beyond four decimals") << "en_US"
                                                << "$150.00"
                                                << "2.66667" << std::optional(units(4000000));
    QTest::newRow("half a cent, away from 0") << "en_US"
                                              << "0.5"
                                              << "0.01" << std::optional(units(100)); // 0.005
    // 0.004995: rounded once to the cent, not to 0.0050 first and then up.
    QTest::newRow("product rounded once") << "en_US"
                                          << "0.5"
                                          << "0.00999" << std::optional(Money());
    QTest::newRow("yen taken whole")
        << "ja_JP" << QString::fromUtf8("￥13") << "2.5" << std::optional(whole(33)); // 32.5
    QTest::newRow("negative hours refused") << "en_US"
                                            << "$45.00"
                                            << "-2" << std::optional<Money>();
    QTest::newRow("negative rate refused") << "en_US"
                                           << "-45"
                                           << "2" << std::optional<Money>();
    // The 41 decimals exceed what a 64-bit integer can hold as digits. They must neither overflow
    // nor cause a refusal, and the product just below 1 rounds to 1.00.
    QTest::newRow("many decimals") << "en_US"
                                   << "3"
                                   << "0.33333333333333333333333333333333333333333"
                                   << std::optional(units(10000)); // 0.99999...
    QTest::newRow("German") << "de_DE"
                            << "1.234,50 €"
                            << "2,5" << std::optional(units(30862500));
    QTest::newRow("hours no number") << "en_US"
                                     << "$45.00"
                                     << "two" << std::optional<Money>();
    // An empty rate is refused, unlike in ReadAmount, where empty text counts as 0.
    QTest::newRow("rate no number") << "en_US"
                                    << ""
                                    << "2" << std::optional<Money>();
    // The rate is the largest Money there is, so doubling it must be refused.
    QTest::newRow("too large") << "en_US"
                               << "922337203685477.5807"
                               << "2" << std::optional<Money>();
    // The largest amount in whole cents: one cent more would be 9223372036854775900 units, above
    // the limit that ends in 5807.
    QTest::newRow("largest") << "en_US"
                             << "922337203685477.58"
                             << "1" << std::optional(units(9223372036854775800));
}

void tst_InvoiceTotals::calculatedLabor() {
    QFETCH(QString, locale);
    QFETCH(QString, rate);
    QFETCH(QString, hours);
    QFETCH(std::optional<Money>, labor);
    PinnedLocale pin(locale);
    QCOMPARE(LaborOf(rate, hours), labor);
}

// The hourly rate as set times the hours, digit by digit: a product that lands exactly on half of
// the currency's unit rounds away from zero; one the least bit below rounds down, one above up.
void tst_InvoiceTotals::laborProductHalves_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Money>("rate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<std::optional<Money>>("labor");
    // 45.25 × 0.1 = 4.525 dollars.
    QTest::newRow("half a cent") << "en_US" << units(452500) << "0.1"
                                 << std::optional(units(45300));
    // The product is less than a hundredth of a unit below 45250 units. Rounding to units first
    // would land on the half and then go up to 45300, so the exact product has to decide.
    QTest::newRow("just below half a cent")
        << "en_US" << units(452500) << "0.09999999" << std::optional(units(45200)); // 4.52499995
    QTest::newRow("just above half a cent")
        << "en_US" << units(452500) << "0.10000001" << std::optional(units(45300)); // 4.52500005
    // 4.525 rounds to the odd cent, 4.535 (45.35 × 0.1) to the even one: both away from zero.
    QTest::newRow("half a cent to the even cent")
        << "en_US" << units(453500) << "0.1" << std::optional(units(45400));
    // 9.99 × 0.5 = 4.995: the rounding carries into the dollars.
    QTest::newRow("half a cent carried")
        << "en_US" << units(99900) << "0.5" << std::optional(whole(5));
    // Yen, taken whole: 12.5 × 3 = 37.5, 12.5 × 5 = 62.5.
    QTest::newRow("half a yen") << "ja_JP" << units(125000) << "3" << std::optional(whole(38));
    // The rate keeps its half yen until the product is formed; rounded to 13 first, it would give
    // 65 instead of 63.
    QTest::newRow("half a yen to the odd yen")
        << "ja_JP" << units(125000) << "5" << std::optional(whole(63));
    QTest::newRow("just below half a yen")
        << "ja_JP" << units(125000) << "2.99999" << std::optional(whole(37)); // 37.499875
    QTest::newRow("just above half a yen")
        << "ja_JP" << units(125000) << "3.00001" << std::optional(whole(38)); // 37.500125
}

void tst_InvoiceTotals::laborProductHalves() {
    QFETCH(QString, locale);
    QFETCH(Money, rate);
    QFETCH(QString, hours);
    QFETCH(std::optional<Money>, labor);
    PinnedLocale pin(locale);
    // This overload takes the rate as Money, so no reading of the rate's text comes between the
    // table and the product.
    QCOMPARE(LaborOf(rate, hours), labor);
}

void tst_InvoiceTotals::shippingThenMiscellaneous() {
    PinnedLocale locale("en_US");
    auto amounts = PostLine(Amounts{}, whole(100), materialOnly);
    amounts->Labor = whole(50);
    amounts = AcceptLabor(*amounts, materialOnly);
    amounts = WithShipping(*amounts, whole(12));
    // 100 of material, 6 tax on it, 50 labor and 12 shipping make 168.
    QCOMPARE(amounts->GrandTotal, whole(168));
    // The miscellaneous amount may be negative and then lowers the total: 168 - 5 = 163.
    amounts = WithMisc(*amounts, whole(-5));
    QCOMPARE(FormatCurrency(amounts->GrandTotal), QString("$163.00")); // + labor + 7
    QCOMPARE(FormatCurrency(amounts->Misc), QString("($5.00)"));       // the locale's negative form
    // The shipping step's total leaves the miscellaneous amount out.
    amounts = WithShipping(*amounts, Money());
    // 100 + 6 + 50 with shipping back at 0 gives 156, not 151. After each change of shipping,
    // WithMisc has to be applied again for the miscellaneous amount to count.
    QCOMPARE(amounts->GrandTotal, whole(156));
}

void tst_InvoiceTotals::readAmount_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Money>("value");
    QTest::newRow("empty counts as 0") << "en_US"
                                       << "" << true << Money();
    QTest::newRow("own currency text") << "en_US"
                                       << "$1,234.50" << true << units(12345000);
    // Negative amounts are accepted here, while ReadLocalePrice refuses them.
    QTest::newRow("negative") << "en_US"
                              << "-5" << true << whole(-5);
    QTest::newRow("taken in cents") << "en_US"
                                    << "0.005" << true << units(100);
    // Rounding to four decimals first would give -0.0150 and then -0.02; a single step gives
    // -0.01.
    QTest::newRow("rounded once, half away") << "en_US"
                                             << "-0.01499" << true << units(-100);
    QTest::newRow("taken in yen") << "ja_JP"
                                  << "0.5" << true << whole(1);
    QTest::newRow("German") << "de_DE"
                            << "1.234,50 €" << true << units(12345000);
    QTest::newRow("letters") << "en_US"
                             << "12x" << false << Money();
    QTest::newRow("lone point") << "en_US"
                                << "." << false << Money();
}

void tst_InvoiceTotals::readAmount() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Money, value);
    PinnedLocale pin(locale);
    const MoneyReading reading = ReadAmount(text);
    QCOMPARE(reading.ok(), ok);
    // In the refused rows the Money column is only a filler, so the value is compared for
    // successful readings alone.
    if (ok)
        QCOMPARE(reading.value, value);
}

void tst_InvoiceTotals::fiftyLinesAboveAMillion() {
    // A single-precision sub-total would be off by cents here; the money type is exact.
    PinnedLocale locale("en_US");
    Amounts amounts;
    const Money extension = *Extension(units(123456700), 2); // 2 x 12,345.67
    // Each result is the input of the next step, so an error in one line would add up over the
    // fifty. At this size a float moves in steps of 0.125 and can't hold single cents.
    for (int line = 0; line < 50; ++line)
        amounts = *PostLine(amounts, extension, materialOnly);
    QCOMPARE(FormatCurrency(amounts.Total), QString("$1,234,567.00"));
    // 6 % of 1,234,567.00 exactly. Fifty separately rounded taxes of 1,481.48 would add up to
    // 74,074.00, two cents less.
    QCOMPARE(FormatCurrency(amounts.Tax), QString("$74,074.02"));
    QCOMPARE(FormatCurrency(amounts.GrandTotal), QString("$1,308,641.02"));
    for (int line = 0; line < 49; ++line)
        amounts = *RemoveLine(amounts, extension, materialOnly);
    // After 49 removals exactly one extension must be left, with no remainder from the additions.
    QCOMPARE(amounts.Total, units(246913400));
}

// Because the Q_OBJECT class is defined in this .cpp, its moc output is included below, after the
// class; without it the meta-object that Qt Test uses to find the slots would be undefined.
QTEST_MAIN(tst_InvoiceTotals)
#include "tst_invoicetotals.moc"
