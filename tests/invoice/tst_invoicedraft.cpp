// The invoice being built, without any window: posting and its refusals, deleting, the tax
// modes, the add-on steps and what printing takes from it. Amounts in en_US currency texts.
#include "invoice/InvoiceDraft.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace InvoiceTotals;
using Refusal = InvoiceDraft::Refusal;
using AddOn = InvoiceDraft::AddOn;
using Focus = InvoiceDraft::Focus;

Q_DECLARE_METATYPE(InvoiceDraft::Refusal)
Q_DECLARE_METATYPE(InvoiceTotals::TaxMode)
Q_DECLARE_METATYPE(InvoiceDraft::Focus)
Q_DECLARE_METATYPE(InvoiceDraft::Step)

namespace {
// Used where the tax mode is not the subject: 6 percent on the posted lines and nothing on labor,
// so accepting labor leaves the tax alone.
const TaxSettings materialOnly{TaxMode::MaterialOnly, "6.0"};

// Money counts in ten-thousandths: units(9900) is 0.99 and units(12505000) is 1,250.50. It serves
// expected amounts with cents, whole() the round ones.
Money units(std::int64_t value) {
    return Money::fromUnits(value);
}
Money whole(std::int64_t value) {
    return Money::fromWhole(value);
}

// The posted lines as "quantity|description|price|extension", one per line, in row order.
QStringList linesOf(const InvoiceDraft& draft) {
    QStringList lines;
    // Rows count from 1 up to and including LineCount(), the same numbering that Post answers and
    // Delete expects.
    for (int row = 1; row <= draft.LineCount(); ++row) {
        const InvoiceDraft::Line& line = draft.LineAt(row);
        lines << QStringList{line.quantity, line.description, line.price, line.extension}.join('|');
    }
    return lines;
}

// From whatever step the draft is at before it, on to the add-ons being chosen.
void toChoosing(InvoiceDraft& draft) {
    if (draft.CurrentStep() == InvoiceDraft::Step::NotStarted)
        QVERIFY(draft.StartLines());
    if (draft.CurrentStep() == InvoiceDraft::Step::Lines)
        QVERIFY(draft.CompleteItems());
}

// "Continue" with these add-ons chosen (labor flat, no discount).
void continueWith(InvoiceDraft& draft, const QString& addOns) {
    toChoosing(draft);
    InvoiceDraft::AddOns chosen;
    chosen.labor = addOns.contains('l');
    chosen.shipping = addOns.contains('s');
    chosen.misc = addOns.contains('m');
    QVERIFY(draft.Continue(chosen, InvoiceSettings{}).ok());
}

// "Continue" with labor chosen (and shipping and miscellaneous when `amounts`) and the hourly
// rate of the settings read from `rate` (an empty rate: flat labor).
void chooseLabor(InvoiceDraft& draft, const QString& rate, bool amounts = false) {
    toChoosing(draft);
    InvoiceSettings settings;
    settings.calculatedLabor = !rate.isEmpty();
    settings.hourlyRate = ReadLocaleMoney(rate);
    InvoiceDraft::AddOns chosen;
    chosen.labor = true;
    chosen.shipping = chosen.misc = amounts;
    QVERIFY(draft.Continue(chosen, settings).ok());
}

void postLines(InvoiceDraft& draft, int count, const TaxSettings& tax = materialOnly) {
    if (draft.CurrentStep() == InvoiceDraft::Step::NotStarted)
        QVERIFY(draft.StartLines());
    for (int i = 1; i <= count; ++i)
        QVERIFY(draft.Post(QString("Item %1").arg(i), "1", "1", tax).ok());
}
} // namespace

class tst_InvoiceDraft : public QObject {
    Q_OBJECT
    PinnedLocale locale{"en_US"};
private slots:
    void amountsPastTheirColumnRefused();
    void post_data();
    void post();
    void deleteLine_data();
    void deleteLine();
    void taxModes_data();
    void taxModes();
    void discountIsANote();
    void labor_data();
    void labor();
    void laborTotalBox();
    void refusedCalculation();
    void amountBoxes_data();
    void amountBoxes();
    void shippingThenMisc();
    void unacceptedLaborStaysOffTheTotal();
    void clearKeepsAnEntryInProgress();
    void printData();
    void addOnSteps_data();
    void addOnSteps();
    void stepsBeforeContinue();
    void refusedDiscountChangesNoStep();
    void rateAsSetNotAsShown();
    void printDataOf_data();
    void printDataOf();
    void callsOutOfStep_data();
    void callsOutOfStep();
    void laborTakenOnce();
};

void tst_InvoiceDraft::post_data() {
    QTest::addColumn<int>("posted"); // lines posted before
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("line"); // the new line, when posted

    // The fields are checked description first, then price, then quantity.
    QTest::newRow("all empty") << 0 << ""
                               << ""
                               << "" << Refusal::NoDescription << "";
    QTest::newRow("no price, no quantity") << 0 << "Widget"
                                           << ""
                                           << "" << Refusal::NoPrice << "";
    QTest::newRow("no quantity") << 0 << "Widget"
                                 << ""
                                 << "1.25" << Refusal::NoQuantity << "";
    QTest::newRow("fifty lines already") << 50 << "Widget"
                                         << "3"
                                         << "1.25" << Refusal::Full << "";
    QTest::newRow("price no number") << 0 << "Widget"
                                     << "3"
                                     << "." << Refusal::PriceNotANumber << "";
    QTest::newRow("quantity too large") << 0 << "Widget"
                                        << "99999999999999999999"
                                        << "1" << Refusal::QuantityNotANumber << "";
    QTest::newRow("quantity with decimals") << 0 << "Widget"
                                            << "2.5"
                                            << "4.00" << Refusal::QuantityNotANumber << "";
    QTest::newRow("pasted letters before the quantity")
        << 0 << "Widget"
        << "abc12.5"
        << "4.00" << Refusal::QuantityNotANumber << "";
    QTest::newRow("price with three decimals") << 0 << "Widget"
                                               << "2"
                                               << "12.345" << Refusal::PriceNotANumber << "";
    QTest::newRow("negative price") << 0 << "Widget"
                                    << "3"
                                    << "-5.00" << Refusal::PriceNotANumber << "";
    QTest::newRow("misgrouped price") << 0 << "Widget"
                                      << "1"
                                      << "9,99" << Refusal::PriceNotANumber << "";
    QTest::newRow("grouped quantity") << 0 << "Widget"
                                      << "1,000"
                                      << "2.00" << Refusal::None << "1,000|Widget|$2.00|$2,000.00";
    QTest::newRow("extension too large") << 0 << "Widget"
                                         << "1000000000"
                                         << "900000000000" << Refusal::TooLarge << "";
    QTest::newRow("posted") << 0 << "Widget"
                            << "3"
                            << "1.25" << Refusal::None << "3|Widget|$1.25|$3.75";
    QTest::newRow("texts as typed") << 2 << "  blank edged  "
                                    << "007"
                                    << "2" << Refusal::None << "7|  blank edged  |$2.00|$14.00";
    QTest::newRow("quantity 0") << 0 << "Free"
                                << "0"
                                << "5" << Refusal::None << "0|Free|$5.00|$0.00";
    QTest::newRow("the fiftieth") << 49 << "Last"
                                  << "1"
                                  << "1" << Refusal::None << "1|Last|$1.00|$1.00";
}

void tst_InvoiceDraft::post() {
    QFETCH(int, posted);
    QFETCH(QString, description);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(Refusal, refusal);
    QFETCH(QString, line);
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    postLines(draft, posted);
    const Amounts before = draft.Amounts();
    const QStringList linesBefore = linesOf(draft);

    const InvoiceDraft::LineAnswer answer = draft.Post(description, quantity, price, materialOnly);
    QCOMPARE(answer.refusal, refusal);
    if (refusal != Refusal::None) {
        QCOMPARE(draft.LineCount(), qint16(posted));
        QCOMPARE(linesOf(draft), linesBefore);
        QCOMPARE(draft.Amounts(), before);
        return;
    }
    QCOMPARE(answer.row, posted + 1);
    QCOMPARE(draft.LineCount(), qint16(posted + 1));
    QCOMPARE(linesOf(draft).last(), line);
    QCOMPARE(draft.Amounts().Total - before.Total, draft.LineAt(answer.row).exactExtension);
}

void tst_InvoiceDraft::deleteLine_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QStringList>("left"); // descriptions left, in row order
    QTest::addColumn<Money>("total");
    // Extensions 0.99, 2 and 3.
    const Money all = units(9900) + whole(5);
    // Without B's 2 the total is 0.99 + 3 = 3.99, and C moves up from row 3 to row 2.
    QTest::newRow("middle") << 2 << Refusal::None << QStringList{"A", "C"}
                            << units(9900) + whole(3);
    // 5.99 less A's 0.99 has to be exactly 5; a remainder from the 3 x 0.33 would show here.
    QTest::newRow("first, exactly what it added")
        << 1 << Refusal::None << QStringList{"B", "C"} << whole(5);
    QTest::newRow("last") << 3 << Refusal::None << QStringList{"A", "B"} << units(9900) + whole(2);
    QTest::newRow("no current row")
        << 0 << Refusal::NoSuchLine << QStringList{"A", "B", "C"} << all;
    QTest::newRow("empty row") << 4 << Refusal::NoSuchLine << QStringList{"A", "B", "C"} << all;
}

void tst_InvoiceDraft::deleteLine() {
    QFETCH(int, row);
    QFETCH(Refusal, refusal);
    QFETCH(QStringList, left);
    QFETCH(Money, total);
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("A", "3", "0.33", materialOnly).ok());
    QVERIFY(draft.Post("B", "1", "2", materialOnly).ok());
    QVERIFY(draft.Post("C", "1", "3", materialOnly).ok());
    QCOMPARE(draft.LineAt(1).extension, QString("$0.99"));

    const InvoiceDraft::LineAnswer answer = draft.Delete(row, materialOnly);
    QCOMPARE(answer.refusal, refusal);
    QStringList descriptions;
    for (int r = 1; r <= draft.LineCount(); ++r)
        descriptions << draft.LineAt(r).description;
    QCOMPARE(descriptions, left);
    QCOMPARE(draft.Amounts().Total, total);
    // The tax is recomputed from the whole sub-total.
    QCOMPARE(draft.Amounts().Tax, *PercentOf(total, "6.0"));
    QCOMPARE(draft.Amounts().GrandTotal, total + draft.Amounts().Tax);
    // A line posted after a deletion takes the next free row.
    QCOMPARE(draft.Post("D", "1", "1", materialOnly).row, left.size() + 1);
}

void tst_InvoiceDraft::taxModes_data() {
    QTest::addColumn<TaxMode>("mode");
    QTest::addColumn<Money>("lineTax");  // after posting 100.00
    QTest::addColumn<Money>("laborTax"); // after accepting labor of 50.00
    QTest::addColumn<Money>("total");
    // 6 percent of 100 is 6, and with labor of 50 taxed too it is 9: 100 + 50 + 9 = 159. The next
    // row taxes the 100 alone and ends at 156; without tax it is 150.
    QTest::newRow("material and labor")
        << TaxMode::MaterialAndLabor << whole(6) << whole(9) << whole(159);
    QTest::newRow("only material") << TaxMode::MaterialOnly << whole(6) << whole(6) << whole(156);
    QTest::newRow("no tax") << TaxMode::None << Money() << Money() << whole(150);
}

void tst_InvoiceDraft::taxModes() {
    QFETCH(TaxMode, mode);
    QFETCH(Money, lineTax);
    QFETCH(Money, laborTax);
    QFETCH(Money, total);
    const TaxSettings tax{mode, "6.0"};
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Cabinet", "1", "100", tax).ok());
    QVERIFY(draft.Post("Extra", "1", "20", tax).ok());
    QVERIFY(draft.Delete(2, tax).ok());
    QCOMPARE(draft.Amounts().Tax, lineTax);
    QCOMPARE(draft.Amounts().GrandTotal, whole(100) + lineTax);
    continueWith(draft, "l");
    QVERIFY(draft.EnterLaborTotal());
    QVERIFY(draft.LeaveLaborTotal("50").ok());
    const InvoiceDraft::AmountAnswer accepted = draft.AcceptLabor(tax);
    QVERIFY(accepted.ok());
    QCOMPARE(accepted.text, QString("$50.00"));
    QCOMPARE(draft.Amounts().Tax, laborTax);
    QCOMPARE(draft.Amounts().GrandTotal, total);
}

void tst_InvoiceDraft::discountIsANote() {
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "200", materialOnly).ok());
    QVERIFY(draft.CompleteItems());
    const Amounts before = draft.Amounts();
    const InvoiceDraft::AmountAnswer discount = draft.TakeDiscount("1.5");
    QVERIFY(discount.ok());
    QCOMPARE(discount.text, QString("$3.00"));
    QCOMPARE(draft.Amounts().Discount, whole(3));
    QCOMPARE(draft.Amounts().GrandTotal, before.GrandTotal);
    // A percent that does not fit is refused and changes nothing.
    QCOMPARE(draft.TakeDiscount("1000000000000000").refusal, Refusal::TooLarge);
    QCOMPARE(draft.Amounts().Discount, whole(3));
}

void tst_InvoiceDraft::labor_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rate x hours") << "$45.00"
                                  << "2.5" << Refusal::None << "$112.50";
    // The product is 400.0005 and rounds to 400.00. Hours cut to four decimals first, 2.6667,
    // would give 400.005 and end a cent higher; cut to two, 2.67, they would give 400.50.
    QTest::newRow("rounded once") << "$150.00"
                                  << "2.66667" << Refusal::None << "$400.00";
    QTest::newRow("no hours") << "$45.00"
                              << "" << Refusal::NoHours << "";
    QTest::newRow("hours no number") << "$45.00"
                                     << "two" << Refusal::NotANumber << "";
    // The hours are good here, so NotANumber is about the empty rate. Empty hours have a refusal
    // of their own, NoHours.
    QTest::newRow("no rate (flat labor)") << ""
                                          << "2" << Refusal::NotANumber << "";
    QTest::newRow("negative hours") << "$45.00"
                                    << "-2" << Refusal::Negative << "";
}

void tst_InvoiceDraft::labor() {
    QFETCH(QString, rate);
    QFETCH(QString, hours);
    QFETCH(Refusal, refusal);
    QFETCH(QString, shown);
    InvoiceDraft draft;
    chooseLabor(draft, rate);
    const InvoiceDraft::AmountAnswer labor = draft.CalculateLabor(hours);
    QCOMPARE(labor.refusal, refusal);
    QCOMPARE(labor.text, shown);
    QCOMPARE(draft.Amounts().Labor, labor.amount);
    // Calculated labor is not yet accepted: the add-ons' labor and the total stay 0.
    QCOMPARE(draft.AcceptedLabor(), Money());
    QCOMPARE(draft.Amounts().GrandTotal, Money());
}

// A refused "Calculate" takes back the labor of an earlier calculation, never a typed total.
void tst_InvoiceDraft::refusedCalculation() {
    InvoiceDraft draft;
    chooseLabor(draft, "$45.00");
    QVERIFY(draft.CalculateLabor("2").ok());
    const InvoiceDraft::AmountAnswer refused = draft.CalculateLabor("two");
    QCOMPARE(refused.refusal, Refusal::NotANumber);
    QVERIFY(refused.withdrawn);
    QCOMPARE(draft.Amounts().Labor, Money());
    QCOMPARE(draft.AcceptLabor(materialOnly).refusal, Refusal::NoLaborTotal);
    // Refused again: nothing more to take back.
    QVERIFY(!draft.CalculateLabor("").withdrawn);

    draft.EnterLaborTotal();
    QVERIFY(draft.LeaveLaborTotal("75").ok());
    QVERIFY(!draft.CalculateLabor("-1").withdrawn);
    const InvoiceDraft::AmountAnswer accepted = draft.AcceptLabor(materialOnly);
    QVERIFY(accepted.ok());
    QCOMPARE(accepted.amount, Money::fromWhole(75));
}

void tst_InvoiceDraft::laborTotalBox() {
    InvoiceDraft draft;
    chooseLabor(draft, "");
    // Leaving a box whose entry was not taken (a window coming and going) takes nothing.
    QCOMPARE(draft.LeaveLaborTotal("75").refusal, Refusal::NotEntered);
    QCOMPARE(draft.Amounts().Labor, Money());
    // "Enter" before any labor was calculated or typed is refused.
    QCOMPARE(draft.AcceptLabor(materialOnly).refusal, Refusal::NoLaborTotal);
    QCOMPARE(draft.AcceptLabor(materialOnly).focus, InvoiceDraft::Focus::Redo);

    draft.EnterLaborTotal();
    const InvoiceDraft::AmountAnswer bad = draft.LeaveLaborTotal("lots");
    QCOMPARE(bad.refusal, Refusal::NotANumber);
    QCOMPARE(bad.text, QString("lots"));
    // Negative labor is refused (a credit is the miscellaneous box's), the text kept.
    const InvoiceDraft::AmountAnswer negative = draft.LeaveLaborTotal("-12");
    QCOMPARE(negative.refusal, Refusal::Negative);
    QCOMPARE(negative.text, QString("-12"));
    QCOMPARE(draft.Amounts().Labor, Money());
    // Still entered: the corrected text is taken.
    const InvoiceDraft::AmountAnswer empty = draft.LeaveLaborTotal("");
    QVERIFY(empty.ok());
    QCOMPARE(empty.text, QString("$0.00"));
    draft.EnterLaborTotal();
    QCOMPARE(draft.LeaveLaborTotal("$1,250.5").text, QString("$1,250.50"));
    QCOMPARE(draft.Amounts().Labor, units(12505000));

    // "Enter" takes the labor as the box was left; while the box holds text it refused, "Enter"
    // is refused too.
    draft.EnterLaborTotal();
    QCOMPARE(draft.LeaveLaborTotal("x").refusal, Refusal::NotANumber);
    QCOMPARE(draft.AcceptLabor(materialOnly).refusal, Refusal::NotANumber);
    QCOMPARE(draft.AcceptedLabor(), Money());
    QCOMPARE(draft.LeaveLaborTotal("$1,250.50").text, QString("$1,250.50"));
    QCOMPARE(draft.AcceptLabor(materialOnly).text, QString("$1,250.50"));
    QCOMPARE(draft.AcceptedLabor(), units(12505000));
    QCOMPARE(draft.Amounts().GrandTotal, units(12505000));
}

void tst_InvoiceDraft::amountBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Money>("amount");
    QTest::newRow("typed") << "12" << Refusal::None << "$12.00" << whole(12);
    QTest::newRow("empty counts as 0") << "" << Refusal::None << "$0.00" << Money();
    QTest::newRow("own currency text")
        << "$1,234.50" << Refusal::None << "$1,234.50" << units(12345000);
    // A credit: the miscellaneous box's; the shipping box refuses it (below).
    QTest::newRow("credit") << "-5" << Refusal::None << "($5.00)" << whole(-5);
    // 0.005 is 50 units and rounds up to a cent, 100 units, so the amount held is the amount
    // shown.
    QTest::newRow("taken in cents") << "0.005" << Refusal::None << "$0.01" << units(100);
    QTest::newRow("no number") << "abc" << Refusal::NotANumber << "abc" << Money();
    // This amount fits in Money by itself. With the 2 x 10^14 the test posts and the tax on it,
    // the sum passes the limit near 9.2 x 10^14.
    QTest::newRow("too large") << "900000000000000" << Refusal::TooLarge << "900000000000000"
                               << Money();
}

void tst_InvoiceDraft::amountBoxes() {
    QFETCH(QString, text);
    QFETCH(Refusal, refusal);
    QFETCH(QString, shown);
    QFETCH(Money, amount);
    const Refusal expected = refusal;
    const QString expectedText = shown;
    for (const AddOn addOn : {AddOn::Shipping, AddOn::Misc}) {
        const bool refusedCredit = addOn == AddOn::Shipping && amount.isNegative();
        const Refusal refusal = refusedCredit ? Refusal::Negative : expected;
        const QString shown = refusedCredit ? text : expectedText;
        InvoiceDraft draft;
        QVERIFY(draft.StartLines());
        QVERIFY(draft.Post("Desk", "1", "200000000000000", materialOnly).ok());
        continueWith(draft, "sm");
        QVERIFY(!draft.EnterAmount(addOn).again);
        QVERIFY(draft.AmountPending(addOn));
        const Amounts before = draft.Amounts();
        const InvoiceDraft::AmountAnswer answer = draft.LeaveAmount(addOn, text);
        QCOMPARE(answer.refusal, refusal);
        QCOMPARE(answer.text, shown);
        QCOMPARE(draft.AmountPending(addOn), refusal != Refusal::None);
        if (refusal != Refusal::None) {
            QCOMPARE(draft.Amounts(), before);
            // Back in the box after the refusal: still entered, nothing else changes.
            draft.ResumeAmount(addOn);
            QVERIFY(draft.AmountPending(addOn));
            QCOMPARE(draft.Amounts(), before);
            continue;
        }
        QCOMPARE(addOn == AddOn::Shipping ? draft.Amounts().Ship : draft.Amounts().Misc, amount);
        QCOMPARE(draft.Amounts().GrandTotal, before.GrandTotal + amount);
    }
}

void tst_InvoiceDraft::shippingThenMisc() {
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "100", materialOnly).ok());
    continueWith(draft, "sm");
    const Money base = whole(106);
    QCOMPARE(draft.LeaveAmount(AddOn::Shipping, "12").refusal, Refusal::NotEntered);
    draft.EnterAmount(AddOn::Shipping);
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "12").ok());
    draft.EnterAmount(AddOn::Misc);
    QVERIFY(draft.LeaveAmount(AddOn::Misc, "-5").ok());
    QCOMPARE(draft.Amounts().GrandTotal, base + whole(7));
    // Entering a box again starts it from 0; the shipping step's total leaves the
    // miscellaneous amount out until the miscellaneous box is left again.
    QVERIFY(!draft.EnterAmount(AddOn::Shipping).again);
    QCOMPARE(draft.Amounts().Ship, Money());
    QVERIFY(draft.EnterAmount(AddOn::Shipping).again); // entered again before it was left
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "12").ok());
    QCOMPARE(draft.Amounts().GrandTotal, base + whole(12));
    draft.EnterAmount(AddOn::Misc);
    QCOMPARE(draft.Amounts().Misc, Money());
    QVERIFY(draft.LeaveAmount(AddOn::Misc, "-5").ok());
    QCOMPARE(draft.Amounts().GrandTotal, base + whole(7));
}

// Labor typed or calculated but never accepted with "Enter" (the user went straight on to the
// shipping box) is not on the paper, and so not in the TOTAL either.
void tst_InvoiceDraft::unacceptedLaborStaysOffTheTotal() {
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "100", materialOnly).ok());
    continueWith(draft, "lsm");
    QVERIFY(draft.EnterLaborTotal());
    QVERIFY(draft.LeaveLaborTotal("50").ok());
    draft.EnterAmount(AddOn::Shipping);
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "12").ok());
    draft.EnterAmount(AddOn::Misc);
    QVERIFY(draft.LeaveAmount(AddOn::Misc, "-5").ok());
    const InvoicePrintData data = draft.PrintData();
    QCOMPARE(data.labor, QString("$0.00"));
    QCOMPARE(data.grandTotal, QString("$113.00")); // 100 + 6 tax + 12 - 5
    // Accepted, it is on both.
    QVERIFY(draft.AcceptLabor(materialOnly).ok());
    draft.EnterAmount(AddOn::Shipping);
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "12").ok());
    QCOMPARE(draft.PrintData().labor, QString("$50.00"));
    QCOMPARE(draft.PrintData().grandTotal, QString("$168.00"));
}

void tst_InvoiceDraft::clearKeepsAnEntryInProgress() {
    InvoiceDraft draft;
    postLines(draft, 3);
    toChoosing(draft);
    QVERIFY(draft.TakeDiscount("2.0").ok());
    continueWith(draft, "ls");
    QVERIFY(draft.EnterLaborTotal());
    QVERIFY(draft.LeaveLaborTotal("10").ok());
    QVERIFY(draft.AcceptLabor(materialOnly).ok());
    draft.EnterAmount(AddOn::Shipping);
    draft.Clear();
    QCOMPARE(draft.LineCount(), qint16(0));
    QCOMPARE(draft.Amounts(), Amounts{});
    QCOMPARE(draft.AcceptedLabor(), Money());
    QVERIFY(draft.PrintData().rows.isEmpty());
    // The box being entered is left as usual, onto the cleared record.
    QVERIFY(draft.AmountPending(AddOn::Shipping));
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "$0.00").ok());
    QCOMPARE(draft.Amounts(), Amounts{});
    // A new invoice takes its lines from row 1.
    draft.Restart();
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Again", "1", "1", materialOnly).ok());
    QCOMPARE(draft.Post("Again", "1", "1", materialOnly).row, 2);
}

void tst_InvoiceDraft::printData() {
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Widget", "3", "1.25", materialOnly).ok());
    QVERIFY(draft.Post("Gone", "1", "9", materialOnly).ok());
    QVERIFY(draft.Post("Bracket, oak", "2", "0.33", materialOnly).ok());
    QVERIFY(draft.Delete(2, materialOnly).ok());
    toChoosing(draft);
    QVERIFY(draft.TakeDiscount("1.0").ok());
    chooseLabor(draft, "$45.00", true);
    QVERIFY(draft.CalculateLabor("2").ok());
    // Labor calculated but not yet accepted prints as 0.
    QCOMPARE(draft.PrintData().labor, QString("$0.00"));
    QVERIFY(draft.AcceptLabor(materialOnly).ok());
    draft.EnterAmount(AddOn::Shipping);
    QVERIFY(draft.LeaveAmount(AddOn::Shipping, "12").ok());
    draft.EnterAmount(AddOn::Misc);
    QVERIFY(draft.LeaveAmount(AddOn::Misc, "-5").ok());

    const InvoicePrintData data = draft.PrintData();
    QCOMPARE(data.rows.size(), 2);
    const auto rowText = [](const InvoicePrintRow& r) {
        return QStringList{r.quantity, r.description, r.price, r.total}.join('|');
    };
    QCOMPARE(rowText(data.rows[0]), QString("3|Widget|$1.25|$3.75"));
    QCOMPARE(rowText(data.rows[1]), QString("2|Bracket, oak|$0.33|$0.66"));
    // Sub-total 3.75 + 0.66; tax 6 % of it (0.2646); labor 90, shipping 12, credit 5.
    QCOMPARE(data.subTotal, QString("$4.41"));
    QCOMPARE(data.tax, QString("$0.26"));
    QCOMPARE(data.labor, QString("$90.00"));
    QCOMPARE(data.shipping, QString("$12.00"));
    QCOMPARE(data.misc, QString("($5.00)"));
    QCOMPARE(data.discount, QString("$0.04"));
    QCOMPARE(data.grandTotal, FormatCurrency(draft.Amounts().GrandTotal));
    QCOMPARE(draft.Amounts().GrandTotal, units(44100) + units(2600) + whole(97));
    // The exact amounts behind the texts (the journal's), each in cents, adding up.
    const InvoicePrintData::Exact& exact = data.exact;
    QCOMPARE(exact.subTotal, units(44100));
    QCOMPARE(exact.tax, units(2600));
    QCOMPARE(exact.labor, whole(90));
    QCOMPARE(exact.shipping, whole(12));
    QCOMPARE(exact.misc, whole(-5));
    QCOMPARE(exact.discount, units(400));
    QCOMPARE(exact.subTotal + exact.tax + exact.labor + exact.shipping + exact.misc,
             exact.grandTotal);
}

// With the printing font's measure, each step that would push an amount of the paper past its
// column is refused and changes nothing; the draft names the amount and the largest that fits.
// Here a line amount has 16 characters of room and the TOTAL six.
void tst_InvoiceDraft::amountsPastTheirColumnRefused() {
    const TaxSettings noTax{TaxMode::None, "0"};
    InvoiceDraft draft;
    draft.SetMeasure([](const QString& text, int points, bool) {
        return (points == 12 ? 1000.0 : 100.0) * static_cast<double>(text.size());
    });
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Item", "1", "10", noTax).ok()); // TOTAL $10.00
    const InvoiceDraft::LineAnswer past = draft.Post("Item", "1", "90", noTax);
    QCOMPARE(past.refusal, Refusal::PastItsColumn);
    QCOMPARE(draft.LineCount(), qint16(1));
    QCOMPARE(draft.Amounts().GrandTotal, Money::fromWhole(10));
    QVERIFY(draft.LastOverprint());
    QCOMPARE(draft.LastOverprint()->text, QString("$100.00"));
    QCOMPARE(FormatCurrency(draft.LastOverprint()->largest), QString("$99.99"));
    QVERIFY(draft.CompleteItems());
    InvoiceDraft::AddOns chosen;
    chosen.shipping = true;
    QVERIFY(draft.Continue(chosen, InvoiceSettings()).ok());
    draft.EnterAmount(InvoiceDraft::AddOn::Shipping);
    const InvoiceDraft::AmountAnswer shipping =
        draft.LeaveAmount(InvoiceDraft::AddOn::Shipping, "90");
    QCOMPARE(shipping.refusal, Refusal::PastItsColumn);
    QCOMPARE(draft.Amounts().Ship, Money());
    QCOMPARE(draft.Amounts().GrandTotal, Money::fromWhole(10));
    QVERIFY(draft.LeaveAmount(InvoiceDraft::AddOn::Shipping, "9").ok());
    QCOMPARE(draft.Amounts().GrandTotal, Money::fromWhole(19));
}

QTEST_GUILESS_MAIN(tst_InvoiceDraft)
// The add-on steps for every choice of add-ons, with flat and calculated labor: what "Continue"
// shows and where it sends the focus, then where each step after it goes. A sub-total of
// $200.00, a discount of 1.5 % ($3.00), an hourly rate of 45.
void tst_InvoiceDraft::addOnSteps_data() {
    QTest::addColumn<QString>("chosen"); // l labor, s shipping, m misc, d discount
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<bool>("completion"); // the amounts' frame shows
    QTest::addColumn<Focus>("atContinue");
    QTest::addColumn<Focus>("afterLabor"); // once "Enter" accepted the labor
    QTest::addColumn<Focus>("afterShipping");

    struct Row {
        const char* chosen;
        bool completion;
        Focus flat, calculated; // the focus at "Continue" in either labor mode
        Focus afterLabor;
        Focus afterShipping;
    };
    const Row rows[] = {
        {"", false, Focus::Print, Focus::Print, Focus::Print, Focus::Print},
        {"d", true, Focus::Print, Focus::Print, Focus::Print, Focus::Print},
        {"m", true, Focus::Misc, Focus::Misc, Focus::Misc, Focus::Misc},
        {"md", true, Focus::Misc, Focus::Misc, Focus::Misc, Focus::Misc},
        {"s", true, Focus::Shipping, Focus::Shipping, Focus::Shipping, Focus::Print},
        {"sd", true, Focus::Shipping, Focus::Shipping, Focus::Shipping, Focus::Print},
        {"sm", true, Focus::Shipping, Focus::Shipping, Focus::Shipping, Focus::Misc},
        {"smd", true, Focus::Shipping, Focus::Shipping, Focus::Shipping, Focus::Misc},
        {"l", true, Focus::LaborTotal, Focus::Hours, Focus::Print, Focus::Print},
        {"ld", true, Focus::LaborTotal, Focus::Hours, Focus::Print, Focus::Print},
        {"lm", true, Focus::LaborTotal, Focus::Hours, Focus::Misc, Focus::Misc},
        {"lmd", true, Focus::LaborTotal, Focus::Hours, Focus::Misc, Focus::Misc},
        {"ls", true, Focus::LaborTotal, Focus::Hours, Focus::Shipping, Focus::Print},
        {"lsd", true, Focus::LaborTotal, Focus::Hours, Focus::Shipping, Focus::Print},
        {"lsm", true, Focus::LaborTotal, Focus::Hours, Focus::Shipping, Focus::Misc},
        {"lsmd", true, Focus::LaborTotal, Focus::Hours, Focus::Shipping, Focus::Misc},
    };
    for (const Row& row : rows)
        for (const bool calculated : {false, true})
            QTest::addRow("%s %s", *row.chosen ? row.chosen : "none",
                          calculated ? "calculated" : "flat")
                << QString::fromLatin1(row.chosen) << calculated << row.completion
                << (calculated ? row.calculated : row.flat) << row.afterLabor << row.afterShipping;
}

void tst_InvoiceDraft::addOnSteps() {
    QFETCH(QString, chosen);
    QFETCH(bool, calculated);
    QFETCH(bool, completion);
    QFETCH(Focus, atContinue);
    QFETCH(Focus, afterLabor);
    QFETCH(Focus, afterShipping);
    InvoiceDraft::AddOns addOns;
    addOns.labor = chosen.contains('l');
    addOns.shipping = chosen.contains('s');
    addOns.misc = chosen.contains('m');
    addOns.discount = chosen.contains('d');
    InvoiceSettings settings;
    settings.tax = materialOnly;
    settings.calculatedLabor = calculated;
    settings.hourlyRate = MoneyReading{MoneyReading::Status::Ok, whole(45)};
    settings.discountText = "1.5";

    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "200", materialOnly).ok());
    QVERIFY(draft.CompleteItems());
    QVERIFY(!draft.CompletionShown());
    const InvoiceDraft::ContinueAnswer answer = draft.Continue(addOns, settings);
    QVERIFY(answer.ok());
    QCOMPARE(answer.showCompletion, completion);
    QCOMPARE(draft.CompletionShown(), completion);
    QCOMPARE(answer.showLabor, addOns.labor);
    QCOMPARE(answer.focus, atContinue);
    QCOMPARE(answer.discountText, addOns.discount ? std::optional<QString>("$3.00") : std::nullopt);
    QCOMPARE(draft.Amounts().Discount, addOns.discount ? whole(3) : Money());
    // The rate box is filled only for calculated labor, the rate as currency.
    QCOMPARE(answer.rateText,
             addOns.labor && calculated ? std::optional<QString>("$45.00") : std::nullopt);
    QCOMPARE(draft.CurrentStep(),
             addOns.labor ? InvoiceDraft::Step::Labor : InvoiceDraft::Step::Amounts);

    if (addOns.labor) {
        // Flat labor has no rate to calculate with: "Calculate" is refused, into the hours.
        const InvoiceDraft::AmountAnswer calculate = draft.CalculateLabor("2");
        QCOMPARE(calculate.refusal, calculated ? Refusal::None : Refusal::NotANumber);
        QCOMPARE(calculate.focus, calculated ? Focus::Enter : Focus::Hours);
        if (!calculated) {
            draft.EnterLaborTotal();
            const InvoiceDraft::AmountAnswer typed = draft.LeaveLaborTotal("90");
            QCOMPARE(typed.focus, Focus::Enter);
        }
        // "Redo" runs "Continue" again: the same answer, the labor kept.
        const InvoiceDraft::ContinueAnswer redo = draft.Continue(addOns, settings);
        QCOMPARE(redo.focus, atContinue);
        const InvoiceDraft::AmountAnswer accepted = draft.AcceptLabor(materialOnly);
        QVERIFY(accepted.ok());
        QCOMPARE(accepted.text, QString("$90.00"));
        QCOMPARE(accepted.focus, afterLabor);
        QCOMPARE(draft.CurrentStep(), InvoiceDraft::Step::Amounts);
    }
    QCOMPARE(draft.AfterLabor(), afterLabor);

    // Each amount box: one whose add-on is not chosen is left at once, showing 0, and takes no
    // amount.
    const InvoiceDraft::EntryAnswer ship = draft.EnterAmount(AddOn::Shipping);
    QVERIFY(!ship.again);
    QCOMPARE(ship.leaveAtOnce, !addOns.shipping);
    if (addOns.shipping) {
        const InvoiceDraft::AmountAnswer shipped = draft.LeaveAmount(AddOn::Shipping, "12");
        QVERIFY(shipped.ok());
        QCOMPARE(shipped.focus, afterShipping);
    } else {
        QCOMPARE(ship.focus, afterShipping);
        QCOMPARE(ship.text, QString("$0.00"));
        QCOMPARE(draft.LeaveAmount(AddOn::Shipping, "12").refusal, Refusal::NotEntered);
    }
    QCOMPARE(draft.AfterShipping(), afterShipping);
    const InvoiceDraft::EntryAnswer misc = draft.EnterAmount(AddOn::Misc);
    QCOMPARE(misc.leaveAtOnce, !addOns.misc);
    if (addOns.misc) {
        const InvoiceDraft::AmountAnswer left = draft.LeaveAmount(AddOn::Misc, "-5");
        QVERIFY(left.ok());
        QCOMPARE(left.focus, Focus::Print);
    } else {
        QCOMPARE(misc.focus, Focus::Print);
        QCOMPARE(draft.LeaveAmount(AddOn::Misc, "-5").refusal, Refusal::NotEntered);
    }
    const Money labor = addOns.labor ? whole(90) : Money();
    const Money extras =
        (addOns.shipping ? whole(12) : Money()) - (addOns.misc ? whole(5) : Money());
    QCOMPARE(draft.Amounts().GrandTotal, whole(212) + labor + extras); // 200 + 6 % tax
}

// Before "Continue" no amount box is reachable; the next steps go nowhere or to "&Start
// Invoice", and "&ReDo" keeps the choice but hides the amounts again.
void tst_InvoiceDraft::stepsBeforeContinue() {
    InvoiceDraft draft;
    QCOMPARE(draft.CurrentStep(), InvoiceDraft::Step::NotStarted);
    QVERIFY(!draft.PrintEnabled());
    QCOMPARE(draft.AfterShipping(), Focus::StartInvoice);
    draft.StartLines();
    QVERIFY(draft.PrintEnabled());
    QCOMPARE(draft.AfterShipping(), Focus::Print);
    InvoiceDraft::AddOns addOns;
    addOns.shipping = addOns.misc = true;
    QVERIFY(draft.CompleteItems());
    QCOMPARE(draft.Continue(addOns, InvoiceSettings{}).focus, Focus::Shipping);
    draft.Restart();
    QVERIFY(!draft.CompletionShown());
    QCOMPARE(draft.Chosen().misc, true);
    // A box left while the frame is hidden sends the focus nowhere.
    QCOMPARE(draft.AfterLabor(), Focus::Stay);
    QCOMPARE(draft.AfterShipping(), Focus::Stay);
}

// A discount that does not fit refuses "Continue": no step is taken, nothing is chosen.
void tst_InvoiceDraft::refusedDiscountChangesNoStep() {
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "200", materialOnly).ok());
    QVERIFY(draft.CompleteItems());
    InvoiceSettings settings;
    settings.discountText = "1000000000000000";
    InvoiceDraft::AddOns addOns;
    addOns.discount = addOns.labor = true;
    const InvoiceDraft::ContinueAnswer answer = draft.Continue(addOns, settings);
    QCOMPARE(answer.refusal, Refusal::TooLarge);
    QCOMPARE(answer.focus, Focus::Stay);
    QVERIFY(!answer.showCompletion && !answer.showLabor);
    QCOMPARE(draft.CurrentStep(), InvoiceDraft::Step::Choosing);
    QVERIFY(!draft.Chosen().labor);
}

// The labor is the rate as set times the hours: in yen a rate of 12.5 is shown with its
// decimal, "￥12.5" (not rounded to "￥13"), and 10 hours bill ￥125, not ￥130. "Enter" accepts
// exactly that amount.
void tst_InvoiceDraft::rateAsSetNotAsShown() {
    PinnedLocale yen("ja_JP");
    InvoiceOptionValues values;
    values.optCal = true;
    values.optFlat = false;
    values.txtRate = "12.5";
    const InvoiceSettings settings = InvoiceSettingsOf(values);
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.CompleteItems());
    InvoiceDraft::AddOns addOns;
    addOns.labor = true;
    const InvoiceDraft::ContinueAnswer answer = draft.Continue(addOns, settings);
    QCOMPARE(answer.rateText, std::optional<QString>(QString::fromUtf8("￥12.5")));
    const InvoiceDraft::AmountAnswer labor = draft.CalculateLabor("10");
    QVERIFY(labor.ok());
    QCOMPARE(labor.amount, whole(125));
    QCOMPARE(labor.text, QString::fromUtf8("￥125"));
    const InvoiceDraft::AmountAnswer accepted = draft.AcceptLabor(TaxSettings{});
    QCOMPARE(accepted.amount, whole(125));
    QCOMPARE(draft.AcceptedLabor(), whole(125));
    QCOMPARE(draft.PrintData().exact.labor, whole(125));
    QCOMPARE(draft.Amounts().GrandTotal, whole(125));
}

// What the printed invoice shows besides the draft's lines and amounts: the print options of the
// settings, the customer's fields in their printed places, the number, reference and day.
void tst_InvoiceDraft::printDataOf_data() {
    QTest::addColumn<bool>("remittance");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("customer"); // name, street, po, city, st, zip, tel
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QDate>("date");
    QTest::newRow("remittance slip, colour")
        << true << true << "10"
        << QStringList{"Ann Lee", "1 Elm St", "Suite 4", "Dover", "DE", "19901", "302-555-0101"}
        << "Inv# 45-3"
        << "PO 778" << QDate(2026, 2, 14);
    QTest::newRow("plain, monochrome, days as typed")
        << false << false << "net 30"
        << QStringList{"Bo", "2 Oak Rd", "", "Kent", "OH", "44240", ""} << "Inv# 1-1"
        << "" << QDate(2026, 1, 1);
    QTest::newRow("texts kept untrimmed")
        << true << false << " 0 " << QStringList{" Ann ", "", "PO Box 9 ", "", "", "", " 555 "}
        << "Inv# 366-12"
        << " ref " << QDate(2024, 12, 31);
}

void tst_InvoiceDraft::printDataOf() {
    QFETCH(bool, remittance);
    QFETCH(bool, colour);
    QFETCH(QString, days);
    QFETCH(QStringList, customer);
    QFETCH(QString, number);
    QFETCH(QString, reference);
    QFETCH(QDate, date);
    InvoiceDraft draft;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Widget", "3", "1.25", materialOnly).ok());
    InvoiceSettings settings;
    settings.remittance = remittance;
    settings.colour = colour;
    settings.discountDays = days;
    BusinessIdentityRecord business;
    business.Name = "Ostrel Works";
    business.FEIN = "12-3456789";
    const CustomerFields fields{customer[0], customer[1], customer[2], customer[3],
                                customer[4], customer[5], customer[6]};

    const InvoicePrintData data =
        InvoicePrintDataOf(draft, business, fields, settings, number, reference, date);
    QCOMPARE(data.remittance, remittance);
    QCOMPARE(data.colour, colour);
    QCOMPARE(data.discountDays, days);
    const QStringList printed{data.customerName,   data.customerStreet, data.customerSecondLine,
                              data.customerCity,   data.customerState,  data.customerZip,
                              data.customerAccount};
    QCOMPARE(printed, customer);
    QCOMPARE(data.invoiceNumber, number);
    QCOMPARE(data.reference, reference);
    QCOMPARE(data.date, date);
    QCOMPARE(data.business.Name, QString("Ostrel Works"));
    QCOMPARE(data.business.FEIN, QString("12-3456789"));
    // The draft's part as PrintData gives it.
    QCOMPARE(data.rows.size(), 1);
    QCOMPARE(data.rows[0].total, QString("$3.75"));
    QCOMPARE(data.subTotal, QString("$3.75"));
    QCOMPARE(data.exact.grandTotal, draft.Amounts().GrandTotal);
}

namespace {
using Step = InvoiceDraft::Step;
const TaxSettings materialAndLabor{TaxMode::MaterialAndLabor, "6.0"};

// Everything a caller can see of the draft, to tell a refused call changed nothing.
QString stateOf(const InvoiceDraft& draft) {
    const Amounts& a = draft.Amounts();
    const InvoiceDraft::AddOns& c = draft.Chosen();
    return QStringList{QString::number(int(draft.CurrentStep())),
                       linesOf(draft).join(';'),
                       FormatCurrencyExact(a.Total),
                       FormatCurrencyExact(a.Tax),
                       FormatCurrencyExact(a.Labor),
                       FormatCurrencyExact(a.Ship),
                       FormatCurrencyExact(a.Misc),
                       FormatCurrencyExact(a.Discount),
                       FormatCurrencyExact(a.GrandTotal),
                       FormatCurrencyExact(draft.AcceptedLabor()),
                       QString("%1%2%3%4").arg(c.labor).arg(c.shipping).arg(c.misc).arg(c.discount),
                       QString("%1%2")
                           .arg(draft.AmountPending(AddOn::Shipping))
                           .arg(draft.AmountPending(AddOn::Misc))}
        .join('|');
}

// An invoice of one $100.00 line, taxed with its labor, brought to `step`: labor (calculated at
// $45.00 an hour, 50 typed into its total box) and shipping chosen, the miscellaneous add-on
// not; at the amounts, the labor accepted.
void bringTo(InvoiceDraft& draft, Step step) {
    if (step == Step::NotStarted)
        return;
    QVERIFY(draft.StartLines());
    QVERIFY(draft.Post("Desk", "1", "100", materialAndLabor).ok());
    if (step == Step::Lines)
        return;
    QVERIFY(draft.CompleteItems());
    if (step == Step::Choosing)
        return;
    InvoiceSettings settings;
    settings.calculatedLabor = true;
    settings.hourlyRate = ReadLocaleMoney("45");
    QVERIFY(draft.Continue({true, true, false, false}, settings).ok());
    QVERIFY(draft.EnterLaborTotal());
    QVERIFY(draft.LeaveLaborTotal("50").ok());
    if (step == Step::Labor)
        return;
    QVERIFY(draft.AcceptLabor(materialAndLabor).ok());
}

// Each call a window makes, answering whether the draft took it.
using Call = bool (*)(InvoiceDraft&);
const std::pair<const char*, Call> calls[] = {
    {"Start Invoice", [](InvoiceDraft& d) { return d.StartLines(); }},
    {"Items Complete", [](InvoiceDraft& d) { return d.CompleteItems(); }},
    {"post a line",
     [](InvoiceDraft& d) { return d.Post("Shelf", "2", "10", materialAndLabor).ok(); }},
    {"delete a line", [](InvoiceDraft& d) { return d.Delete(1, materialAndLabor).ok(); }},
    {"Continue",
     [](InvoiceDraft& d) {
         return d.Continue({false, true, false, true}, InvoiceSettings{}).ok();
     }},
    {"discount note", [](InvoiceDraft& d) { return d.TakeDiscount("1.0").ok(); }},
    {"Calculate", [](InvoiceDraft& d) { return d.CalculateLabor("2").ok(); }},
    {"labor total box",
     [](InvoiceDraft& d) {
         const bool entered = d.EnterLaborTotal();
         return d.LeaveLaborTotal("60").ok() && entered;
     }},
    {"Enter", [](InvoiceDraft& d) { return d.AcceptLabor(materialAndLabor).ok(); }},
    {"shipping box",
     [](InvoiceDraft& d) {
         const bool entered = !d.EnterAmount(AddOn::Shipping).leaveAtOnce;
         return d.LeaveAmount(AddOn::Shipping, "12").ok() && entered;
     }},
    {"back into the shipping box", [](InvoiceDraft& d) { return d.ResumeAmount(AddOn::Shipping); }},
    {"miscellaneous box (not chosen)",
     [](InvoiceDraft& d) {
         const bool entered = !d.EnterAmount(AddOn::Misc).leaveAtOnce;
         return d.LeaveAmount(AddOn::Misc, "7").ok() && entered;
     }},
    {"back into the miscellaneous box",
     [](InvoiceDraft& d) { return d.ResumeAmount(AddOn::Misc); }},
};
} // namespace

// Every call at every step: a call of another step is refused and leaves the draft as it was.
void tst_InvoiceDraft::callsOutOfStep_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("call");
    QTest::addColumn<bool>("taken");
    const std::pair<Step, const char*> steps[] = {{Step::NotStarted, "not started"},
                                                  {Step::Lines, "lines"},
                                                  {Step::Choosing, "choosing"},
                                                  {Step::Labor, "labor"},
                                                  {Step::Amounts, "amounts"}};
    // The steps (in the order above) that take each call.
    const char* const takenAt[] = {"N", "L", "L",  "L",  "CB", "CB", "B",
                                   "B", "B", "BA", "BA", "",   ""};
    static_assert(std::size(takenAt) == std::size(calls));
    for (int call = 0; call < int(std::size(calls)); ++call)
        for (const auto& [step, name] : steps)
            QTest::addRow("%s at %s", calls[call].first, name)
                << step << call << QByteArray(takenAt[call]).contains("NLCBA"[int(step)]);
}

void tst_InvoiceDraft::callsOutOfStep() {
    QFETCH(Step, step);
    QFETCH(int, call);
    QFETCH(bool, taken);
    InvoiceDraft draft;
    bringTo(draft, step);
    QCOMPARE(draft.CurrentStep(), step);
    const QString before = stateOf(draft);
    QCOMPARE(calls[call].second(draft), taken);
    if (taken)
        QVERIFY(stateOf(draft) != before);
    else
        QCOMPARE(stateOf(draft), before);
}

// The labor enters the total once: "Enter" again is refused, and a line can no longer be
// posted past it (which would leave the labor out of the total).
void tst_InvoiceDraft::laborTakenOnce() {
    InvoiceDraft draft;
    bringTo(draft, Step::Amounts);
    // $100.00 + $50.00 labor, 6 % on both.
    QCOMPARE(draft.Amounts().Tax, whole(9));
    QCOMPARE(draft.Amounts().GrandTotal, whole(159));
    QCOMPARE(draft.AcceptLabor(materialAndLabor).refusal, Refusal::OutOfStep);
    QCOMPARE(draft.AcceptLabor(materialAndLabor).refusal, Refusal::OutOfStep);
    QCOMPARE(draft.Post("Shelf", "1", "10", materialAndLabor).refusal, Refusal::OutOfStep);
    QCOMPARE(draft.Amounts().Tax, whole(9));
    QCOMPARE(draft.Amounts().GrandTotal, whole(159));
    QCOMPARE(draft.PrintData().labor, QString("$50.00"));
    QCOMPARE(draft.PrintData().grandTotal, QString("$159.00"));
}

#include "tst_invoicedraft.moc"
