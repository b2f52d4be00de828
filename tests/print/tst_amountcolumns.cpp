// The columns of the printed amounts: the largest amount that fits each column prints clear of
// its neighbours when the layout itself lays the invoice out, and one digit more is named.
#include "app/Money.h"
#include "print/AmountColumns.h"
#include "print/PrintLayout.h"
#include "print/PrintTestSupport.h"
#include "support/TestSupport.h"

#include <QTest>
#include <limits>

using namespace PrintLayout;

Q_DECLARE_METATYPE(PrintLayout::AmountColumn)

namespace {
// The measure of FixedSurface: 100 twips a character, in every font.
double fixedWidth(const QString& text, int, bool) {
    return 100.0 * static_cast<double>(text.size());
}

// The sample invoice with one amount replaced: a line's price or total, or a total.
InvoicePrintData withAmount(AmountColumn column, const QString& text) {
    InvoicePrintData data = SampleInvoice(1);
    switch (column) {
    case AmountColumn::LinePrice:
        data.rows[0].price = text;
        break;
    case AmountColumn::LineTotal:
        data.rows[0].total = text;
        break;
    case AmountColumn::Total:
        data.shipping = text;
        break;
    case AmountColumn::GrandTotal:
        data.grandTotal = text;
        break;
    }
    return data;
}

// The left edge of what prints left of an amount on the same line of the first page, and the
// amount's own left edge.
std::pair<double, double> edges(const SurfacePage& page, const QString& amount) {
    const SurfaceItem item = FindLastText(page, amount);
    double neighbour = 0;
    for (const SurfaceItem& other : TextsOf(page)) {
        if (other.y1 != item.y1 || other.x1 >= item.x1)
            continue;
        neighbour = std::max(neighbour, other.x1 + fixedWidth(other.text, 0, false));
    }
    return {neighbour, item.x1};
}
} // namespace

class TestAmountColumns : public QObject {
    Q_OBJECT
private slots:
    void largestFitsOnePastIsNamed_data();
    void largestFitsOnePastIsNamed();
    void totalBesideTheDiscountNote();
    void taxLineBesideItsLabel();
    void eachCurrencyFormat_data();
    void eachCurrencyFormat();
};

void TestAmountColumns::largestFitsOnePastIsNamed_data() {
    QTest::addColumn<AmountColumn>("column");
    QTest::addColumn<QString>("largest");
    // 100 twips a character: the price has 2448 - 72 twips, the line total 1656, a total beside
    // "ADDITIONAL CHARGES" 4608 twips, the TOTAL beside "Thank you for your Business" 6876.
    // Where the column has room for more, the money type's own limit holds.
    QTest::newRow("line price") << AmountColumn::LinePrice << "$99,999,999,999,999.99";
    QTest::newRow("line total") << AmountColumn::LineTotal << "$999,999,999.99";
    QTest::newRow("a total") << AmountColumn::Total << "$99,999,999,999,999.99";
    QTest::newRow("the TOTAL") << AmountColumn::GrandTotal << "$99,999,999,999,999.99";
}

void TestAmountColumns::largestFitsOnePastIsNamed() {
    QFETCH(AmountColumn, column);
    QFETCH(QString, largest);
    PinnedLocale pinned("en_US");
    const Money fits = LargestFitting(column, fixedWidth);
    QCOMPARE(FormatCurrency(fits), largest);
    QVERIFY(!AmountPastItsColumn(withAmount(column, FormatCurrency(fits)), fixedWidth));

    // Laid out by the layout itself, the largest stays clear of what prints left of it.
    FixedSurface surface;
    PrintInvoiceOn(surface, withAmount(column, FormatCurrency(fits)));
    const auto [neighbour, left] = edges(surface.Pages().front(), FormatCurrency(fits));
    QVERIFY2(left >= neighbour, qPrintable(QString("%1 < %2").arg(left).arg(neighbour)));

    // One digit more (where the money type has one) would pass the column: it is named, with
    // the largest that fits.
    if (fits.units() > std::numeric_limits<std::int64_t>::max() / 11)
        return;
    const QString past = FormatCurrency(fits.times(10) + Money::fromUnits(9 * 100));
    const auto named = AmountPastItsColumn(withAmount(column, past), fixedWidth);
    QVERIFY(named);
    QCOMPARE(named->column, column);
    QCOMPARE(named->text, past);
    QCOMPARE(named->largest, fits);
    QCOMPARE(OverprintText(*named),
             past + " does not fit its column on the printed invoice; the largest that fits is " +
                 largest);
}

// The TOTAL shares its line with the discount note when one prints: the note's end is its left
// edge then.
void TestAmountColumns::totalBesideTheDiscountNote() {
    PinnedLocale pinned("en_US");
    InvoicePrintData data = withAmount(AmountColumn::GrandTotal, "$10.00");
    QVERIFY(!AmountPastItsColumn(data, fixedWidth));
    data.discount = "$1.00";
    data.discountDays = QString(47, u'9'); // the note ends 576 twips before the right edge
    const auto named = AmountPastItsColumn(data, fixedWidth);
    QVERIFY(named);
    QCOMPARE(named->column, AmountColumn::GrandTotal);
    QCOMPARE(FormatCurrency(named->largest), QString("$9.99"));
    data.grandTotal = "$9.99";
    QVERIFY(!AmountPastItsColumn(data, fixedWidth));
    FixedSurface surface;
    PrintInvoiceOn(surface, data);
    const auto [neighbour, left] = edges(surface.Pages().front(), "$9.99");
    QVERIFY2(left >= neighbour, qPrintable(QString("%1 < %2").arg(left).arg(neighbour)));
}

// A tax line per rate names its base amount in its label: a long base leaves its tax less room,
// and the tax that would reach into the label is named.
void TestAmountColumns::taxLineBesideItsLabel() {
    PinnedLocale pinned("en_US");
    InvoicePrintData data = SampleInvoice(1);
    const QString label = "VAT 19 % of " + QString(43, u'9'); // 55 characters: room for 9
    data.taxLines = {{label, "$9,999.99", {}}};
    QVERIFY(!AmountPastItsColumn(data, fixedWidth));
    FixedSurface surface;
    PrintInvoiceOn(surface, data);
    const auto [neighbour, left] = edges(surface.Pages().front(), "$9,999.99");
    QVERIFY2(left >= neighbour, qPrintable(QString("%1 < %2").arg(left).arg(neighbour)));

    data.taxLines = {{"VAT 7 % of $10.00", "$0.70", {}}, {label, "$99,999.99", {}}};
    const auto named = AmountPastItsColumn(data, fixedWidth);
    QVERIFY(named);
    QCOMPARE(named->column, AmountColumn::Total);
    QCOMPARE(named->text, QString("$99,999.99"));
    QCOMPARE(FormatCurrency(named->largest), QString("$9,999.99"));
}

// The largest that fits is one number per currency format: whole yen, three decimals of the
// dinar, the euro after the number.
void TestAmountColumns::eachCurrencyFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("largest");
    QTest::newRow("en_US") << "en_US"
                           << "$999,999,999.99";
    QTest::newRow("ja_JP") << "ja_JP" << QString::fromUtf8("￥999,999,999,999");
    QTest::newRow("de_DE") << "de_DE" << QString();
    QTest::newRow("ar_KW") << "ar_KW" << QString();
}

void TestAmountColumns::eachCurrencyFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, largest);
    PinnedLocale pinned(locale);
    const Money fits = LargestFitting(AmountColumn::LineTotal, fixedWidth);
    if (!largest.isEmpty())
        QCOMPARE(FormatCurrency(fits), largest);
    // Whatever the format: it fits, and the next amount of as many nines plus one does not.
    QVERIFY(fixedWidth(FormatCurrency(fits), 10, false) <= 11520 - 9792 - 72);
    std::int64_t unit = 1;
    for (int d = CurrencyDecimals(); d < 4; ++d)
        unit *= 10;
    const Money next = fits.times(10) + Money::fromUnits(9 * unit);
    QVERIFY(fixedWidth(FormatCurrency(next), 10, false) > 11520 - 9792 - 72);
}

QTEST_GUILESS_MAIN(TestAmountColumns)
#include "tst_amountcolumns.moc"
