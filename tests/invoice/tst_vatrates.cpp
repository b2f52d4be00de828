// VAT per rate: invoices of one and two rates, labor taxed or untaxed, NO Sales Tax, a credit
// and a currency without decimals, worked out by the draft and shown on the paper's tax lines.
// Each rate's tax is rounded once over its base, and the printed parts add up to the total.
#include "invoice/InvoiceDraft.h"
#include "invoice/InvoiceSettings.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace InvoiceTotals;

namespace {
// Drives an invoice draft through its entry steps without a window and compares what it works out
// with texts and amounts written into the tests. A table row becomes settings and a typed invoice;
// the finished draft then feeds both the print data and the breakdown by rate, so the three can be
// held against each other. Two further tests cover the path without seller details or a reduced
// rate, and the breakdown on parts made by hand. Prices are typed and amounts formatted in the
// locale of the moment, so each test pins one before it builds or formats anything.
struct Typed {
    QStringList lines; // "quantity|price" or "quantity|price|r" for the reduced rate
    QString labor, ship, misc;
};

// Builds the invoice as a user would: lines, then labor, shipping and miscellaneous.
InvoiceDraft build(const Typed& typed, const InvoiceSettings& settings) {
    // The calls below keep the order of the entry steps: lines are opened, posted and completed
    // before Continue takes the add-ons, and amounts are entered after that.
    InvoiceDraft draft;
    draft.StartLines();
    for (const QString& line : typed.lines) {
        const QStringList f = line.split(u'|');
        // The third field counts by its presence alone: "1|10,00|r" splits into three parts and is
        // posted as reduced, "2|12,00" into two and is not.
        const auto answer = draft.Post("Item", f[0], f[1], settings.tax, f.size() > 2);
        // A refused line is left out and the build goes on, so the warning is what explains the
        // wrong totals that the caller then reports.
        if (!answer.ok())
            qWarning("refused: %s", qPrintable(line));
    }
    draft.CompleteItems();
    InvoiceDraft::AddOns chosen;
    // An empty text means the add-on is not chosen at all; a typed "0" would choose it with an
    // amount of nothing.
    chosen.labor = !typed.labor.isEmpty();
    chosen.shipping = !typed.ship.isEmpty();
    chosen.misc = !typed.misc.isEmpty();
    draft.Continue(chosen, settings);
    if (chosen.labor) {
        // Enter and leave stand for the focus coming to the box and going from it. The typed text
        // is handed over on leaving, and labor needs the accepting step with the tax settings as
        // well, which shipping and miscellaneous do not.
        draft.EnterLaborTotal();
        draft.LeaveLaborTotal(typed.labor);
        draft.AcceptLabor(settings.tax);
    }
    if (chosen.shipping) {
        draft.EnterAmount(InvoiceDraft::AddOn::Shipping);
        draft.LeaveAmount(InvoiceDraft::AddOn::Shipping, typed.ship);
    }
    if (chosen.misc) {
        draft.EnterAmount(InvoiceDraft::AddOn::Misc);
        draft.LeaveAmount(InvoiceDraft::AddOn::Misc, typed.misc);
    }
    return draft;
}

// A currency text with its no-break spaces written as spaces, as the table writes them.
QString plain(QString text) {
    // Without this a formatted "5,26 €" would differ from the same text in the table by a
    // character that looks alike. Just U+00A0 is replaced; other special spaces stay as they are.
    return text.replace(QChar(0x00A0), u' ');
}

InvoiceSettings settingsOf(const QString& mode, const QString& rate,
                           const BusinessDetailsRecord& details) {
    InvoiceOptionValues values;
    // At most one of the three options comes out true. A mode spelled in another way than these
    // three leaves them all false.
    values.optNoTax = mode == "none";
    values.optAll = mode == "all";
    values.optMaterial = mode == "material";
    values.cboRate = rate;
    return InvoiceSettingsOf(values, details);
}
} // namespace

class tst_VatRates : public QObject {
    Q_OBJECT
private slots:
    void perRate_data();
    void perRate();
    void withoutDetailsAsEver();
    void breakdownGroupsAndOrder();
};

// The add-on list needs its three entries in every row, because perRate reads them by index. Each
// row also sets a VAT identifier or a reduced rate, which is what brings the tax lines onto the
// paper.
void tst_VatRates::perRate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("reduced");
    QTest::addColumn<QString>("untaxed");
    QTest::addColumn<bool>("seller");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("addOns"); // labor, shipping, miscellaneous
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("taxLines"); // "label|amount|note"

    // Shows the single rounding: 25 % of 0,10 + 0,10 is exactly 0,05, while rounding 0,025 for the
    // line and for the labor apart would give 0,03 twice, or 0,06.
    QTest::newRow("one rate, labor taxed, rounded once over the base")
        << "de_DE"
        << "all"
        << "25"
        << ""
        << "" << true << QStringList{"1|0,10"} << QStringList{"0,10", "", ""} << "0,05 €"
        << "0,25 €" << QStringList{"VAT 25 % of 0,20 €|0,05 €|"};
    // 24,00 at 19 % is 4,56 and 10,00 at 7 % is 0,70, so 5,26 of tax on 34,00. The rate is set as
    // "19.0" but printed as 19, and the reduced rate is enough for tax lines without a VAT
    // identifier.
    QTest::newRow("two rates") << "de_DE"
                               << "material"
                               << "19.0"
                               << "7"
                               << "" << false << QStringList{"2|12,00", "1|10,00|r"}
                               << QStringList{"", "", ""} << "5,26 €"
                               << "39,26 €"
                               << QStringList{"VAT 19 % of 24,00 €|4,56 €|",
                                              "VAT 7 % of 10,00 €|0,70 €|"};
    // 0,99 at 19 % is 0,1881, rounded to 0,19, and 0,99 + 1,01 at 7,5 % is 0,15. Labor and
    // shipping share the untaxed line, 50,00 + 4,90, which carries the exemption reason as its
    // note.
    QTest::newRow("two rates, labor untaxed as exempt, shipping")
        << "de_DE"
        << "material"
        << "19"
        << "7.5"
        << "E" << true << QStringList{"3|0,33", "1|0,99|r", "1|1,01|r"}
        << QStringList{"50,00", "4,90", ""} << "0,34 €"
        << "58,23 €"
        << QStringList{"VAT 19 % of 0,99 €|0,19 €|", "VAT 7,5 % of 2,00 €|0,15 €|",
                       "VAT 0 % of 54,90 €|0,00 €|Small business, no VAT charged"};
    // The line is marked reduced and both rates are set, yet the mode wins: 10,00 + 5,00 make one
    // base at 0 %. The note names the category, although perRate sets an exemption reason in every
    // row.
    QTest::newRow("NO Sales Tax: all untaxed, zero rated")
        << "de_DE"
        << "none"
        << "19"
        << "7"
        << "Z" << true << QStringList{"1|10,00|r"} << QStringList{"5,00", "", ""} << "0,00 €"
        << "15,00 €" << QStringList{"VAT 0 % of 15,00 €|0,00 €|Zero rated"};
    // The credit does not lower the taxed base: 19 % is still due on 100,00, and 100,00 + 19,00 -
    // 120,00 gives -1,00. With no untaxed category set, the credit counts as not subject to VAT
    // even in the mode that taxes all.
    QTest::newRow("a credit, not subject to VAT")
        << "de_DE"
        << "all"
        << "19"
        << ""
        << "" << true << QStringList{"1|100,00"} << QStringList{"", "", "-120,00"} << "19,00 €"
        << "-1,00 €"
        << QStringList{"VAT 19 % of 100,00 €|19,00 €|",
                       "VAT 0 % of -120,00 €|0,00 €|Not subject to VAT"};
    // Rounding goes to whole yen: 123.4 becomes 123, and 8 % of 555 + 5 is 44.8, so 45. Rounded
    // line by line, 44.4 and 0.4 would give 44. The comma in the typed "1,234" groups thousands
    // here.
    QTest::newRow("yen, two rates")
        << "ja_JP"
        << "material"
        << "10"
        << "8"
        << "" << false << QStringList{"1|1,234", "1|555|r", "1|5|r"} << QStringList{"", "", ""}
        << "￥168"
        << "￥1,962" << QStringList{"VAT 10 % of ￥1,234|￥123|", "VAT 8 % of ￥560|￥45|"};
}

void tst_VatRates::perRate() {
    QFETCH(QString, locale);
    QFETCH(QString, mode);
    QFETCH(QString, rate);
    QFETCH(QString, reduced);
    QFETCH(QString, untaxed);
    QFETCH(bool, seller);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, addOns);
    QFETCH(QString, tax);
    QFETCH(QString, total);
    QFETCH(QStringList, taxLines);
    // Pinned before the draft is built, since the same locale reads the typed prices and writes
    // the compared texts.
    PinnedLocale pinned(locale);
    BusinessDetailsRecord details;
    details.ReducedRate = reduced;
    details.UntaxedCategory = untaxed;
    details.ExemptionReason = "Small business, no VAT charged";
    if (seller)
        details.VatId = "DE123456789";
    // The draft and the print data must get the same settings, or their taxes could not be
    // compared.
    const InvoiceSettings settings = settingsOf(mode, rate, details);
    const InvoiceDraft draft = build(Typed{lines, addOns[0], addOns[1], addOns[2]}, settings);
    QCOMPARE(plain(FormatCurrency(draft.Amounts().Tax)), tax);
    QCOMPARE(plain(FormatCurrency(draft.Amounts().GrandTotal)), total);
    const InvoicePrintData data =
        InvoicePrintDataOf(draft, {}, {}, settings, "5-1", QString(), QDate(2027, 1, 4));
    QStringList printed;
    for (const InvoicePrintTaxLine& line : data.taxLines)
        printed << plain(line.label + '|' + line.amount + '|' + line.note);
    // The whole list is compared, so a missing line, an extra one or another order fails as well
    // as a wrong text.
    QCOMPARE(printed, taxLines);
    QCOMPARE(plain(data.tax), tax);
    // Every printed part adds up: the rates' bases make the invoice before tax, their taxes the
    // tax, and both the total.
    const auto groups = VatBreakdown(draft.VatParts(settings.tax));
    // VatBreakdown can come back without a result, as it does for sums that are too large, so this
    // is checked before the groups are read.
    QVERIFY(groups);
    Money bases, taxes;
    for (const VatGroup& group : *groups) {
        bases += group.base;
        taxes += group.tax;
    }
    QCOMPARE(taxes, draft.Amounts().Tax);
    QCOMPARE(bases + taxes, draft.Amounts().GrandTotal);
    // Added up from the exact amounts, not from the formatted texts, so no rounding for display
    // can hide a difference.
    const Money parts = data.exact.subTotal + data.exact.labor + data.exact.shipping +
                        data.exact.misc + data.exact.tax;
    QCOMPARE(parts, data.exact.grandTotal);
    // Two rates: each row names its own.
    if (!reduced.isEmpty() && mode != "none" && lines.join(',').contains("|r")) {
        // The rows follow the order of the typed lines, and a line ending in "|r" must show the
        // reduced rate. RateShown brings a setting such as "19.0" into the printed form.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(data.rowRates[i],
                     RateShown(lines[i].endsWith("|r") ? reduced : rate) + QStringLiteral(" %"));
    } else {
        // With a single rate, or with no tax charged, the rows name no rate, even if a reduced
        // rate is set.
        QVERIFY(data.rowRates.isEmpty());
    }
}

void tst_VatRates::withoutDetailsAsEver() {
    // Without BusinessDetails.ini the labor's tax is rounded on its own, as ever, and the paper
    // has its one TAX line; a reduced rate that is not set makes no line reduced.
    PinnedLocale pinned("en_US");
    const InvoiceSettings settings = settingsOf("all", "25", {});
    const InvoiceDraft draft = build(Typed{{"1|0.10|r"}, "0.10", "", ""}, settings);
    // Money counts ten thousand units to one, so 600 units are 0.06. This is the same invoice as
    // the first row of perRate, where the tax comes to 0.05.
    QCOMPARE(draft.Amounts().Tax, Money::fromUnits(600)); // 0.03 + 0.03
    QVERIFY(!draft.LineAt(1).reduced);
    QVERIFY(!draft.PerRate(settings.tax));
    const InvoicePrintData data =
        InvoicePrintDataOf(draft, {}, {}, settings, "5-1", QString(), QDate(2027, 1, 4));
    QVERIFY(data.taxLines.isEmpty());
    QVERIFY(data.sellerLines.isEmpty());
    QVERIFY(data.iban.isEmpty());
    // Payment details alone change no arithmetic and no tax line; they carry the payment code.
    BusinessDetailsRecord payment;
    payment.Iban = "DE89370400440532013000";
    payment.Bic = "COBADEFFXXX";
    const InvoiceSettings paying = settingsOf("all", "25", payment);
    const InvoiceDraft same = build(Typed{{"1|0.10|r"}, "0.10", "", ""}, paying);
    // Compares all the amounts at once, so an IBAN or BIC may not shift a single one of them.
    QCOMPARE(same.Amounts(), draft.Amounts());
    const InvoicePrintData paid =
        InvoicePrintDataOf(same, {}, {}, paying, "5-1", QString(), QDate(2027, 1, 4));
    QVERIFY(paid.taxLines.isEmpty() && paid.sellerLines.isEmpty() && paid.rowRates.isEmpty());
    QCOMPARE(paid.iban, payment.Iban);
    QCOMPARE(paid.bic, payment.Bic);
    // Deleting the only reduced line of a two-rate invoice goes back to one rate.
    BusinessDetailsRecord details;
    details.ReducedRate = "7";
    const InvoiceSettings two = settingsOf("material", "19", details);
    InvoiceDraft mixed;
    mixed.StartLines();
    QVERIFY(mixed.Post("Bread", "1", "1.00", two.tax).ok());
    QVERIFY(mixed.Post("Milk", "1", "1.00", two.tax, true).ok());
    QVERIFY(mixed.PerRate(two.tax));
    // One base of 1.00 at each rate: 1900 units at 19 % and 700 at 7 %.
    QCOMPARE(mixed.Amounts().Tax, Money::fromUnits(2600)); // 0.19 + 0.07
    // Lines are counted from 1, so this removes the milk. Delete has to work the amounts out again
    // itself, since nothing else is called before they are checked: 1.00 + 0.19 is 11900 units.
    QVERIFY(mixed.Delete(2, two.tax).ok());
    QVERIFY(!mixed.PerRate(two.tax));
    QCOMPARE(mixed.Amounts().Tax, Money::fromUnits(1900));
    QCOMPARE(mixed.Amounts().GrandTotal, Money::fromUnits(11900));
}

void tst_VatRates::breakdownGroupsAndOrder() {
    PinnedLocale pinned("en_US");
    // The six parts are mixed on purpose: the higher rate comes after the lower, the outside part
    // stands before the exempt ones, and one exempt part is zero. They must end as four groups,
    // the taxed ones first with the higher rate leading, then exempt, then outside.
    const QList<VatPart> parts{
        {Money::fromWhole(10), VatCategory::Standard, "7"},
        {Money::fromWhole(5), VatCategory::Outside, ""},
        {Money::fromWhole(20), VatCategory::Standard, "19.0"},
        {Money::fromWhole(1), VatCategory::Standard, "7.00"},
        {Money(), VatCategory::Exempt, ""},
        {Money::fromWhole(2), VatCategory::Exempt, ""},
    };
    const auto groups = VatBreakdown(parts);
    QVERIFY(groups);
    QCOMPARE(groups->size(), 4);
    // The group keeps the rate text as it was given; dropping the needless zero is left to
    // RateShown.
    QCOMPARE((*groups)[0].rateText, QString("19.0"));
    QCOMPARE((*groups)[1].base, Money::fromWhole(11)); // "7" and "7.00" are one rate
    // 7 % of 10 + 1 is 0.77, or 7700 units.
    QCOMPARE((*groups)[1].tax, Money::fromUnits(7700));
    QCOMPARE((*groups)[2].category, VatCategory::Exempt);
    QCOMPARE((*groups)[3].category, VatCategory::Outside);
    // Too large to add up: no breakdown at all.
    const Money huge = Money::fromUnits(std::numeric_limits<std::int64_t>::max() - 1);
    QVERIFY(
        !VatBreakdown({{huge, VatCategory::Standard, "7"}, {huge, VatCategory::Standard, "7"}}));
    // Both the leading and the trailing zero go; the decimal mark is the point of the pinned
    // locale.
    QCOMPARE(RateShown("07.50"), QString("7.5"));
    QCOMPARE(CategoryCode(VatCategory::Zero), QChar('Z'));
}

QTEST_GUILESS_MAIN(tst_VatRates)
#include "tst_vatrates.moc"
