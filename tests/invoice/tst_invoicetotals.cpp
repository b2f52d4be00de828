// The invoice's money computations: percentages, lines, labor, the add-on totals.
#include "invoice/InvoiceTotals.h"
#include "support/TestSupport.h"

#include <QTest>
#include <limits>

using namespace InvoiceTotals;

Q_DECLARE_METATYPE(Money)
Q_DECLARE_METATYPE(std::optional<Money>)

namespace {
Money units(std::int64_t value) {
    return Money::fromUnits(value);
}
Money whole(std::int64_t value) {
    return Money::fromWhole(value);
}
const TaxSettings materialAndLabor{TaxMode::MaterialAndLabor, "6.0"};
const TaxSettings materialOnly{TaxMode::MaterialOnly, "6.0"};
const TaxSettings noTax{TaxMode::None, "6.0"};
} // namespace

class tst_InvoiceTotals : public QObject {
    Q_OBJECT
private slots:
    void percentOf_data();
    void percentOf();
    void quantityOf_data();
    void quantityOf();
    void extensionOverflowIsRefused();
    void postAndRemoveLines();
    void taxModesWithLabor_data();
    void taxModesWithLabor();
    void discountIsANoteOnly();
    void calculatedLabor_data();
    void calculatedLabor();
    void shippingThenMiscellaneous();
    void readAmount_data();
    void readAmount();
    void fiftyLinesAboveAMillion();
};

void tst_InvoiceTotals::percentOf_data() {
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<std::optional<Money>>("expected");
    QTest::newRow("6 % of 100") << whole(100) << "6.0" << std::optional(whole(6));
    QTest::newRow("6 % of 3.75") << units(37500) << "6.0" << std::optional(units(2250));
    QTest::newRow("1.5 % of 200") << whole(200) << "1.5" << std::optional(whole(3));
    QTest::newRow("blanks ignored") << whole(200) << " 1 .5" << std::optional(whole(3));
    QTest::newRow("no number") << whole(200) << "abc" << std::optional(Money());
    // 0.0075 x 6.5 % = 0.0004875: rounded to the nearest ten-thousandth, halves away from 0
    QTest::newRow("rounds up") << units(75) << "6.5" << std::optional(units(5));
    QTest::newRow("negative rounds down") << units(-75) << "6.5" << std::optional(units(-5));
    QTest::newRow("exact half") << units(1) << "50" << std::optional(units(1));
    QTest::newRow("too large") << units(std::numeric_limits<std::int64_t>::max()) << "200"
                               << std::optional<Money>();
    QTest::newRow("absurd percent") << whole(1) << "1000000000000000" << std::optional<Money>();
}

void tst_InvoiceTotals::percentOf() {
    QFETCH(Money, amount);
    QFETCH(QString, percent);
    QFETCH(std::optional<Money>, expected);
    QCOMPARE(PercentOf(amount, percent), expected);
}

void tst_InvoiceTotals::quantityOf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1: too large
    QTest::newRow("3") << "3" << qint64(3);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("pasted letters after digits") << "12ab" << qint64(12);
    QTest::newRow("no digits") << "ab" << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("too large") << "9223372036854775808" << qint64(-1);
    QTest::newRow("very long") << QString(40, u'9') << qint64(-1);
}

void tst_InvoiceTotals::quantityOf() {
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const auto quantity = QuantityOf(text);
    if (expected < 0)
        QVERIFY(!quantity);
    else
        QCOMPARE(quantity, std::optional<std::int64_t>(expected));
}

void tst_InvoiceTotals::extensionOverflowIsRefused() {
    QCOMPARE(Extension(units(12500), 3), std::optional(units(37500)));
    QCOMPARE(Extension(units(12500), 0), std::optional(Money()));
    QVERIFY(!Extension(whole(99999999), 99999999999));
    // A sub-total that would leave the money type refuses the line as well.
    const Amounts nearlyFull{
        units(std::numeric_limits<std::int64_t>::max() - 5), {}, {}, {}, {}, {}, {}};
    QVERIFY(!PostLine(nearlyFull, units(10), noTax));
}

void tst_InvoiceTotals::postAndRemoveLines() {
    // 3 x 1.25 at 6 %: the tax is always taken from the whole sub-total.
    auto amounts = PostLine(Amounts{}, units(37500), materialOnly);
    QVERIFY(amounts);
    QCOMPARE(amounts->Total, units(37500));
    QCOMPARE(amounts->Tax, units(2250));
    QCOMPARE(amounts->GrandTotal, units(39750));
    amounts = PostLine(*amounts, units(33333), materialOnly);
    QCOMPARE(amounts->Total, units(70833));
    QCOMPARE(amounts->Tax, units(4250)); // 0.424998 rounded, not 0.2250 + 0.2000
    amounts = RemoveLine(*amounts, units(37500), materialOnly);
    QCOMPARE(amounts->Total, units(33333));
    QCOMPARE(amounts->Tax, units(2000));
    QCOMPARE(amounts->GrandTotal, units(35333));
    // Without tax the tax stays as it is (0 for a whole invoice).
    const auto untaxed = PostLine(Amounts{}, whole(100), noTax);
    QCOMPARE(untaxed->Tax, Money());
    QCOMPARE(untaxed->GrandTotal, whole(100));
}

void tst_InvoiceTotals::taxModesWithLabor_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");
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
    amounts->Labor = whole(50);
    amounts = AcceptLabor(*amounts, settings);
    QVERIFY(amounts);
    QCOMPARE(FormatCurrency(amounts->Tax), tax);
    QCOMPARE(FormatCurrency(amounts->GrandTotal), total);
}

void tst_InvoiceTotals::discountIsANoteOnly() {
    PinnedLocale locale("en_US");
    auto amounts = PostLine(Amounts{}, whole(200), noTax);
    amounts = WithDiscount(*amounts, "1.5");
    QCOMPARE(FormatCurrency(amounts->Discount), QString("$3.00"));
    QCOMPARE(amounts->GrandTotal, whole(200));
}

void tst_InvoiceTotals::calculatedLabor_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<std::optional<Money>>("labor");
    QTest::newRow("rate shown as currency") << "en_US"
                                            << "$45.00"
                                            << "2.5" << std::optional(units(1125000));
    QTest::newRow("33.3333 x 0.3333") << "en_US"
                                      << "33.3333"
                                      << "0.3333" << std::optional(units(111100));
    // 400.0005: the hours are not rounded to 2.6667 first, which would give 400.0050.
    QTest::newRow("hours beyond four decimals") << "en_US"
                                                << "$150.00"
                                                << "2.66667" << std::optional(units(4000005));
    QTest::newRow("product rounded once, half away")
        << "en_US"
        << "0.5"
        << "0.00015" << std::optional(units(1)); // 0.000075
    QTest::newRow("negative product rounds away") << "en_US"
                                                  << "-0.5"
                                                  << "0.00015" << std::optional(units(-1));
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
    QTest::newRow("rate no number") << "en_US"
                                    << ""
                                    << "2" << std::optional<Money>();
    QTest::newRow("too large") << "en_US"
                               << "922337203685477.5807"
                               << "2" << std::optional<Money>();
    QTest::newRow("largest") << "en_US"
                             << "922337203685477.5807"
                             << "1"
                             << std::optional(units(std::numeric_limits<std::int64_t>::max()));
    QTest::newRow("smallest") << "en_US"
                              << "-922337203685477.5808"
                              << "1"
                              << std::optional(units(std::numeric_limits<std::int64_t>::min()));
}

void tst_InvoiceTotals::calculatedLabor() {
    QFETCH(QString, locale);
    QFETCH(QString, rate);
    QFETCH(QString, hours);
    QFETCH(std::optional<Money>, labor);
    PinnedLocale pin(locale);
    QCOMPARE(LaborOf(rate, hours), labor);
}

void tst_InvoiceTotals::shippingThenMiscellaneous() {
    PinnedLocale locale("en_US");
    auto amounts = PostLine(Amounts{}, whole(100), materialOnly);
    amounts->Labor = whole(50);
    amounts = AcceptLabor(*amounts, materialOnly);
    amounts = WithShipping(*amounts, whole(12));
    QCOMPARE(amounts->GrandTotal, whole(168));
    amounts = WithMisc(*amounts, whole(-5));
    QCOMPARE(FormatCurrency(amounts->GrandTotal), QString("$163.00")); // + labor + 7
    QCOMPARE(FormatCurrency(amounts->Misc), QString("($5.00)"));       // the locale's negative form
    // The shipping step's total leaves the miscellaneous amount out.
    amounts = WithShipping(*amounts, Money());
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
    QTest::newRow("negative") << "en_US"
                              << "-5" << true << whole(-5);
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
    if (ok)
        QCOMPARE(reading.value, value);
}

void tst_InvoiceTotals::fiftyLinesAboveAMillion() {
    // A single-precision sub-total would be off by cents here; the money type is exact.
    PinnedLocale locale("en_US");
    Amounts amounts;
    const Money extension = *Extension(units(123456700), 2); // 2 x 12,345.67
    for (int line = 0; line < 50; ++line)
        amounts = *PostLine(amounts, extension, materialOnly);
    QCOMPARE(FormatCurrency(amounts.Total), QString("$1,234,567.00"));
    QCOMPARE(FormatCurrency(amounts.Tax), QString("$74,074.02"));
    QCOMPARE(FormatCurrency(amounts.GrandTotal), QString("$1,308,641.02"));
    for (int line = 0; line < 49; ++line)
        amounts = *RemoveLine(amounts, extension, materialOnly);
    QCOMPARE(amounts.Total, units(246913400));
}

QTEST_MAIN(tst_InvoiceTotals)
#include "tst_invoicetotals.moc"
