// Getting paid without the windows: the standing of an invoice through sequences of payments,
// refunds, withdrawals, due dates and credit notes, exact to the unit; the store's payment
// history and what it refuses; the list's status filters and its "Paid" and "Open" sums against
// the invoices one by one; the count of overdue invoices; and an older store brought up.
#include "app/FileRoutines.h"
#include "records/InvoiceStore.h"
#include "records/Payments.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Takes cents and makes units of a ten-thousandth, so M(3333) is 33.33, held as 333300 units.
// Tests that need finer amounts call Money::fromUnits directly.
Money M(qint64 cents) {
    return Money::fromUnits(cents * 100);
}

// Builds the least an invoice needs here: subtotal and grand total are the same amount, and the
// number is set both on the stored record and in its data. Leaving out the due date gives a null
// date, an invoice without terms, which the tests expect to stay open however late the day.
StoredInvoice Invoice(const QString& number, const QDate& date, Money total,
                      const QDate& due = QDate()) {
    StoredInvoice in;
    in.number = number;
    in.data.invoiceNumber = number;
    in.data.date = date;
    in.data.dueDate = due;
    in.data.customerName = QStringLiteral("Ada");
    in.data.exact.subTotal = total;
    in.data.exact.grandTotal = total;
    in.currency = QStringLiteral("USD");
    return in;
}

// A credit note of a whole invoice as the store keeps it: its amounts negative.
StoredInvoice CreditNote(const QString& number, const QDate& date, Money total, qint64 credits) {
    // Starts from an ordinary invoice with the total negated, so callers pass the positive total
    // of the invoice being credited. No due date is passed on, so a note has none.
    StoredInvoice in = Invoice(number, date, -total);
    // This link is what ties the note to the invoice it credits; the amounts alone would not say
    // which one.
    in.creditsId = credits;
    return in;
}

// Runs the call and hands back the message of a LorvexFailure, or an empty string if the call
// returned normally. Callers look for a part of the expected message, so a call that should have
// been refused but went through fails the check as well. Exceptions of other types are not caught
// here.
QString FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const LorvexFailure& failure) {
        return failure.message();
    }
    return {};
}

} // namespace

// Lets Qt Test carry the status in a data column, for addColumn and QFETCH. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(PaymentStatus)

class tst_Payments : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the test once for
    // each row made there, so the names must stay in step. The tests that need a store make their
    // own in a temporary directory, and none relies on what another left behind.
    void standing_data();
    void standing();
    void storeHistory();
    void storeRefuses();
    void creditNoteConfirmed();
    void listFiltersAndSums();
    void listSortedByStanding_data();
    void listSortedByStanding();
    void olderStoreBroughtUp();
    void typedAmounts_data();
    void typedAmounts();
    void typedDates_data();
    void typedDates();
};

// Each step of a sequence: "p 60.00" a payment, "r 10.00" a refund, "w N" withdraws the Nth
// step, "c" the whole invoice credited.
void tst_Payments::standing_data() {
    // Amounts are in cents, except in the last row. The number after "w" counts from 0, and a "c"
    // takes a place in that count too.
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("today"); // days after the due date (the due date is day 0)
    QTest::addColumn<PaymentStatus>("status");
    QTest::addColumn<qint64>("open");
    QTest::addColumn<int>("daysOverdue");
    using S = PaymentStatus;
    QTest::newRow("nothing paid") << 10000LL << QStringList{} << 0 << S::Open << 10000LL << 0;
    QTest::newRow("on the due date") << 10000LL << QStringList{} << 0 << S::Open << 10000LL << 0;
    // One day past the due date is the first that counts as overdue; day 0 above is still Open
    // with 0 days.
    QTest::newRow("a day late") << 10000LL << QStringList{} << 1 << S::Overdue << 10000LL << 1;
    // 100.00 less 33.33 leaves 66.67 open. Five days before the due date this is PartlyPaid; the
    // next row has the same payment three days late, and there Overdue takes the place of
    // PartlyPaid.
    QTest::newRow("partial") << 10000LL << QStringList{"p 3333"} << -5 << S::PartlyPaid << 6667LL
                             << 0;
    QTest::newRow("partial, late")
        << 10000LL << QStringList{"p 3333"} << 3 << S::Overdue << 6667LL << 3;
    QTest::newRow("in two parts") << 10000LL << QStringList{"p 3333", "p 6667"} << 40 << S::Paid
                                  << 0LL << 0;
    QTest::newRow("paid after the due date")
        << 10000LL << QStringList{"p 10000"} << 30 << S::Paid << 0LL << 0;
    // One cent too much leaves the open amount at -1 cent, yet the invoice counts as Paid, not
    // RefundDue. That status is expected below where a credit note stands against money received.
    QTest::newRow("over") << 10000LL << QStringList{"p 10001"} << 5 << S::Paid << -1LL << 0;
    QTest::newRow("withdrawn") << 10000LL << QStringList{"p 10000", "w 0"} << 2 << S::Overdue
                               << 10000LL << 2;
    // The withdrawn 90.00 no longer counts, so the later 100.00 settles the invoice exactly
    // instead of overpaying it by 90.00.
    QTest::newRow("withdrawn, paid again")
        << 10000LL << QStringList{"p 9000", "w 0", "p 10000"} << 2 << S::Paid << 0LL << 0;
    QTest::newRow("over, refunded")
        << 10000LL << QStringList{"p 12000", "r 2000"} << 0 << S::Paid << 0LL << 0;
    QTest::newRow("credited unpaid") << 10000LL << QStringList{"c"} << 9 << S::Credited << 0LL << 0;
    // The total of 100.00 less 100.00 paid and 100.00 credited gives -100.00: the customer is owed
    // the money back. With 25.00 paid, as in the next row, the amount due back is 25.00.
    QTest::newRow("paid, then credited")
        << 10000LL << QStringList{"p 10000", "c"} << 9 << S::RefundDue << -10000LL << 0;
    QTest::newRow("partly paid, credited")
        << 10000LL << QStringList{"p 2500", "c"} << 9 << S::RefundDue << -2500LL << 0;
    QTest::newRow("credited, refunded")
        << 10000LL << QStringList{"p 10000", "c", "r 10000"} << 9 << S::Credited << 0LL << 0;
    // Step 0 is the payment, step 1 the credit note and step 2 the refund, so "w 2" takes back the
    // refund and the 100.00 is owed to the customer again.
    QTest::newRow("credited, refund withdrawn")
        << 10000LL << QStringList{"p 10000", "c", "r 10000", "w 2"} << 9 << S::RefundDue << -10000LL
        << 0;
    // With nothing to pay, the invoice is Paid from the start and does not become overdue, even
    // five days late.
    QTest::newRow("no total") << 0LL << QStringList{} << 5 << S::Paid << 0LL << 0;
    // A single unit still counts as open: an amount below a cent must not be rounded away to Paid.
    QTest::newRow("a tenth of a cent")
        << 1LL << QStringList{} << -1 << S::Open << 1LL << 0; // in ten-thousandths below
}

// Plays the steps of a row against a real store, then asks for the result in several ways: from
// the store's own standing, from StandingOf on the stored facts, and from the list, its sums and
// the overdue count. They must agree, so a change to the rule in one place shows up here.
void tst_Payments::standing() {
    QFETCH(qint64, total);
    QFETCH(QStringList, steps);
    QFETCH(int, today);
    QFETCH(PaymentStatus, status);
    QFETCH(qint64, open);
    QFETCH(int, daysOverdue);
    // The units of the last row are ten-thousandths; of the others cents.
    const bool tiny = QByteArray(QTest::currentDataTag()) == "a tenth of a cent";
    // Picks the scale for the row. Going through M would turn the 1 of the tiny row into a whole
    // cent, 100 units.
    const auto amount = [tiny](qint64 n) { return tiny ? Money::fromUnits(n) : M(n); };
    // The due date is 15 March 2026. The steps are all dated on it, so only the day asked about,
    // set by "today", moves an invoice into overdue.
    const QDate invoiceDate(2026, 3, 1), due = invoiceDate.addDays(14);

    // Through the store, the way the window records them.
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const qint64 id =
        store.addPrinted(Invoice(QStringLiteral("60-1"), invoiceDate, amount(total), due));
    // Confirming has to come before the steps, since the store refuses a payment on an invoice
    // that is still unconfirmed.
    store.confirm(id);
    QCOMPARE(store.invoice(id)->data.dueDate, due); // kept with the invoice at the print
    QList<qint64> stepIds;
    for (const QString& step : steps) {
        // "p 3333" splits into the letter and the number. A lone "c" has no second part, so n
        // becomes 0 and is not used.
        const QString what = step.section(u' ', 0, 0);
        const qint64 n = step.section(u' ', 1).toLongLong();
        if (what == u"p")
            stepIds << store.recordPayment(id, PaymentKind::Payment, due, amount(n), QString());
        else if (what == u"r")
            stepIds << store.recordPayment(id, PaymentKind::Refund, due, amount(n), QString());
        else if (what == u"w")
            stepIds << store.withdrawPayment(stepIds[n], due, QStringLiteral("mistaken"));
        else {
            // The note carries the whole total and is confirmed straight after it is added,
            // because an unconfirmed note would credit nothing and the row would not reach its
            // expected status.
            const qint64 note =
                store.addPrinted(CreditNote(QStringLiteral("70-1"), due, amount(total), id));
            // The note's id is kept in the list so that positions in stepIds match the step
            // numbers, which a later "w N" depends on.
            stepIds << note;
            store.confirm(note);
        }
    }
    const QDate day = due.addDays(today);
    const auto fromStore = store.standing(id, day);
    QVERIFY(fromStore);
    QCOMPARE(fromStore->status, status);
    QCOMPARE(fromStore->open, amount(open));
    QCOMPARE(fromStore->daysOverdue, daysOverdue);

    // The core routine alone gives the same from the same facts.
    const auto facts = store.paymentFacts(id);
    QVERIFY(facts);
    // StandingOf gets only the facts and the day, no store, so a difference from the result above
    // would lie in how the store gathers or applies them.
    const PaymentStanding core = StandingOf(*facts, day);
    QCOMPARE(core.status, status);
    QCOMPARE(core.open, amount(open));

    // The list shows the same status and keeps the amount open it sums.
    InvoiceListQuery query;
    // The status depends on the day, so the query needs the same day as the standing it is
    // compared with.
    query.today = day;
    const QList<InvoiceListRow> rows =
        store.listInvoices(query, InvoiceListOrder::Number, false, 0, 10);
    QVERIFY(!rows.isEmpty());
    // Sorted by number upwards, 60-1 comes before the credit note 70-1 where there is one, so the
    // first row is the invoice under test.
    QCOMPARE(rows[0].id, id);
    QCOMPARE(rows[0].standing.status, status);
    QCOMPARE(rows[0].standing.open, amount(open));
    const InvoiceListSums sums = store.sumInvoices(query);
    QCOMPARE(sums.open, amount(open)); // a credit note itself has nothing open
    // The store holds one invoice and at most one note, so the count is 1 exactly when that
    // invoice is Overdue; a note must not add to it.
    QCOMPARE(store.overdueCount(day), status == PaymentStatus::Overdue ? 1 : 0);
}

void tst_Payments::storeHistory() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const qint64 id = store.addPrinted(Invoice(QStringLiteral("60-1"), {2026, 3, 1}, M(5000)));
    store.confirm(id);
    const StoredInvoice before = *store.invoice(id);
    // The quotes, semicolon, apostrophe and the letter outside ASCII would show a note that was
    // pasted into SQL text or stored in a narrow encoding. The 150 extra characters show one cut
    // short.
    const QString note = QStringLiteral("Bank transfer \"ref 7\"; Zoë's ") + QString(150, u'x');
    const qint64 p1 = store.recordPayment(id, PaymentKind::Payment, {2026, 3, 5}, M(2000), note);
    store.recordPayment(id, PaymentKind::Payment, {2026, 3, 6}, M(1000), QString());
    // A withdrawal removes nothing: it adds an entry of its own that points at the payment, and
    // the payment stays in the history marked as withdrawn.
    const qint64 w = store.withdrawPayment(p1, {2026, 3, 7}, QStringLiteral("bounced"));
    const QList<PaymentEntry> history = store.payments(id);
    // Two payments and the withdrawal, in the order they were recorded.
    QCOMPARE(history.size(), 3);
    QCOMPARE(history[0].note, note); // kept exactly
    QCOMPARE(history[0].amount, M(2000));
    QCOMPARE(history[0].date, QDate(2026, 3, 5));
    QVERIFY(history[0].withdrawn);
    QVERIFY(!history[1].withdrawn);
    QCOMPARE(history[2].kind, PaymentKind::Withdrawal);
    QCOMPARE(history[2].withdrawsId, p1);
    QCOMPARE(history[2].id, w);
    // The withdrawal repeats the amount of the payment it takes back, 20.00, as a positive amount.
    QCOMPARE(history[2].amount, M(2000));
    // 50.00 less the 10.00 still standing; the withdrawn 20.00 has dropped out.
    QCOMPARE(store.standing(id, {2026, 3, 8})->open, M(4000));
    // The confirmed invoice itself is as it was.
    const StoredInvoice after = *store.invoice(id);
    QCOMPARE(after.data.exact.grandTotal, before.data.exact.grandTotal);
    QCOMPARE(after.state, before.state);
    QCOMPARE(after.data.grandTotal, before.data.grandTotal);
    // Withdrawn once only; a withdrawal is never withdrawn.
    QVERIFY(FailureOf([&] {
                store.withdrawPayment(p1, {2026, 3, 9}, {});
            }).contains(QStringLiteral("withdrawn already")));
    QVERIFY(FailureOf([&] {
                store.withdrawPayment(w, {2026, 3, 9}, {});
            }).contains(QStringLiteral("cannot be withdrawn")));
    // The two refused withdrawals left no entry behind.
    QCOMPARE(store.payments(id).size(), 3);
}

void tst_Payments::storeRefuses() {
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    // This invoice stays unconfirmed on purpose, for the "not answered" case. The next one is
    // confirmed and then credited in whole, and takes most of the refused payments.
    const qint64 printed = store.addPrinted(Invoice(QStringLiteral("60-1"), {2026, 3, 1}, M(50)));
    const qint64 id = store.addPrinted(Invoice(QStringLiteral("60-2"), {2026, 3, 1}, M(50)));
    store.confirm(id);
    const qint64 note =
        store.addPrinted(CreditNote(QStringLiteral("61-1"), {2026, 3, 2}, M(50), id));
    store.confirm(note);
    const QDate day(2026, 3, 3);
    // Each case names a piece of the message it expects, so that a call refused for some other
    // reason does not pass. The order matters for the count after the loop: the last case leaves
    // one entry behind, and the ones before it must leave none.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* reason;
    } cases[] = {
        {"zero", [&] { store.recordPayment(id, PaymentKind::Payment, day, Money(), {}); },
         "more than zero"},
        {"negative", [&] { store.recordPayment(id, PaymentKind::Payment, day, M(-1), {}); },
         "more than zero"},
        {"no date", [&] { store.recordPayment(id, PaymentKind::Payment, QDate(), M(1), {}); },
         "no date"},
        {"long note",
         [&] {
             store.recordPayment(id, PaymentKind::Payment, day, M(1),
                                 QString(PaymentNoteLimit + 1, u'n'));
         },
         "longer than"},
        {"not answered", [&] { store.recordPayment(printed, PaymentKind::Payment, day, M(1), {}); },
         "not confirmed"},
        {"credit note", [&] { store.recordPayment(note, PaymentKind::Payment, day, M(1), {}); },
         "credit note"},
        {"no invoice", [&] { store.recordPayment(999, PaymentKind::Payment, day, M(1), {}); },
         "not in the store"},
        {"withdrawal kind",
         [&] { store.recordPayment(id, PaymentKind::Withdrawal, day, M(1), {}); }, "withdrawal"},
        {"no payment", [&] { store.withdrawPayment(999, day, {}); }, "not in the store"},
        {"too large",
         [&] {
             // Half of the 64-bit range is accepted as a single refund; a second one of the same
             // size goes past what the store will hold. The message therefore comes from the
             // second call.
             const Money big = Money::fromUnits(std::numeric_limits<std::int64_t>::max() / 2);
             store.recordPayment(id, PaymentKind::Refund, day, big, {});
             store.recordPayment(id, PaymentKind::Refund, day, big, {});
         },
         "too large"},
    };
    for (const auto& c : cases) {
        const QString failure = FailureOf(c.call);
        // The case name is printed on failure, since the line number would be the same for the
        // whole table.
        QVERIFY2(failure.contains(QLatin1String(c.reason)), c.name);
    }
    // The first refund of the last case alone was kept: each call whole or not at all.
    QCOMPARE(store.payments(id).size(), 1);
    QCOMPARE(store.payments(printed).size(), 0);
    QCOMPARE(store.payments(note).size(), 0);
    // A credit note has a standing of its own with nothing open, so it neither counts as owed nor
    // as owing.
    QVERIFY(store.standing(note, day)->status == PaymentStatus::CreditNote);
    QCOMPARE(store.standing(note, day)->open, Money());
}

void tst_Payments::creditNoteConfirmed() {
    // A credit note printed, not answered, credits nothing; its discard leaves the invoice
    // open; once confirmed the pair nets to zero in the sums.
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const qint64 id = store.addPrinted(Invoice(QStringLiteral("60-1"), {2026, 3, 1}, M(12345)));
    store.confirm(id);
    const QDate day(2026, 3, 3);
    // The invoice has no due date, so Open is the status to expect as long as nothing is paid or
    // credited.
    qint64 note = store.addPrinted(CreditNote(QStringLiteral("62-1"), day, M(12345), id));
    QCOMPARE(store.standing(id, day)->status, PaymentStatus::Open);
    store.discard(note);
    QCOMPARE(store.standing(id, day)->status, PaymentStatus::Open);
    // After the discard the same invoice can be credited again by a second note, under a new
    // number.
    note = store.addPrinted(CreditNote(QStringLiteral("62-2"), day, M(12345), id));
    store.confirm(note);
    QCOMPARE(store.standing(id, day)->status, PaymentStatus::Credited);
    InvoiceListQuery query;
    query.today = day;
    const InvoiceListSums sums = store.sumInvoices(query);
    // The invoice and the confirmed note count; the discarded note does not. The amounts 123.45
    // and -123.45 cancel out.
    QCOMPARE(sums.count, 2);
    QCOMPARE(sums.sums[5], Money());
    QCOMPARE(sums.open, Money());
    QCOMPARE(sums.paid, Money());
}

void tst_Payments::listFiltersAndSums() {
    // A store of many invoices in every status: each filter keeps those of its status, and its
    // count and sums (by the sums per month or by the rows) are those of its invoices one by
    // one.
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const QDate today(2026, 6, 30);
    struct Expect {
        qint64 id;
        QDate date;
    };
    QList<Expect> made;
    for (int i = 0; i < 60; ++i) {
        // The dates are three days apart, from 1 January to 27 June, so the day of the year gives
        // each invoice a number of its own and the months hold several invoices each.
        const QDate date = QDate(2026, 1, 1).addDays(i * 3);
        // The totals all differ, from 10.00 up to 14.13, so a sum that took in the wrong invoice
        // would hardly come out right by chance.
        const Money total = M(1000 + 7 * i);
        const qint64 id =
            store.addPrinted(Invoice(QStringLiteral("%1-1").arg(date.dayOfYear()), date, total,
                                     i % 4 == 0 ? QDate() : date.addDays(30)));
        store.confirm(id);
        // The six cases go round: unpaid, part paid, paid, overpaid by 5 cents, paid and then
        // credited, and paid with the payment withdrawn. As one invoice in four has no due date,
        // the unpaid ones come both with terms and without.
        switch (i % 6) {
        case 1:
            store.recordPayment(id, PaymentKind::Payment, date, M(300), {});
            break;
        case 2:
            store.recordPayment(id, PaymentKind::Payment, date, total, {});
            break;
        case 3:
            // These count as Paid with -0.05 open, so the open sum under the Paid filter is not
            // simply zero.
            store.recordPayment(id, PaymentKind::Payment, date, total + M(5), {});
            break;
        case 4: {
            store.recordPayment(id, PaymentKind::Payment, date, total, {});
            // Paid and credited in full, the invoice is due a refund of its whole total. Such
            // invoices and their notes show up under the All filter alone.
            const qint64 note = store.addPrinted(
                CreditNote(QStringLiteral("%1-2").arg(date.dayOfYear()), date, total, id));
            store.confirm(note);
            break;
        }
        case 5: {
            const qint64 p = store.recordPayment(id, PaymentKind::Payment, date, total, {});
            store.withdrawPayment(p, date, {});
            break;
        }
        default:
            break;
        }
        made << Expect{id, date};
    }
    using Status = InvoiceListQuery::Status;
    // States again, apart from the store's own query, which standings a filter lets through. Open
    // takes in part paid and overdue ones. Credited, RefundDue and CreditNote belong to none of
    // the three narrower filters.
    const auto keeps = [](Status filter, PaymentStatus s) {
        switch (filter) {
        case Status::All:
            return true;
        case Status::Open:
            return s == PaymentStatus::Open || s == PaymentStatus::PartlyPaid ||
                   s == PaymentStatus::Overdue;
        case Status::Overdue:
            return s == PaymentStatus::Overdue;
        case Status::Paid:
            return s == PaymentStatus::Paid;
        }
        return false;
    };
    for (const Status filter : {Status::All, Status::Open, Status::Overdue, Status::Paid}) {
        // Month 3 narrows the query to March, while 0 names no month, so both a single month and
        // the wider sum are checked.
        for (const int month : {0, 3}) {
            InvoiceListQuery query;
            query.year = 2026;
            query.month = month;
            query.status = filter;
            query.today = today;
            // The store holds 60 invoices and 10 credit notes, so a limit of 1000 cuts nothing off
            // and the number of rows can be compared with the count.
            const QList<InvoiceListRow> rows =
                store.listInvoices(query, InvoiceListOrder::Date, false, 0, 1000);
            // Every listed invoice (credit notes too) by its own standing.
            InvoiceListQuery every = query;
            // The copy keeps the period and the day but drops the status filter, so the loop sees
            // the rows the store would have left out and decides on them by itself.
            every.status = Status::All;
            qint64 count = 0;
            Money total, paid, open;
            for (const InvoiceListRow& row :
                 store.listInvoices(every, InvoiceListOrder::Date, false, 0, 1000)) {
                const PaymentStanding standing = *store.standing(row.id, today);
                QCOMPARE(row.standing.status, standing.status);
                if (!keeps(filter, standing.status))
                    continue;
                ++count;
                total += row.amounts[5];
                // The paid amount is read from the stored facts, not from the list row, to keep
                // the expected sum independent of the list.
                paid += store.paymentFacts(row.id)->paid;
                open += standing.open;
            }
            QCOMPARE(rows.size(), count);
            const InvoiceListSums sums = store.sumInvoices(query);
            QCOMPARE(sums.count, count);
            QCOMPARE(sums.sums[5], total);
            QCOMPARE(sums.paid, paid);
            QCOMPARE(sums.open, open);
            // A searched word takes the other road through the rows: the same sums.
            query.words = {{QStringLiteral("ada"), std::nullopt}};
            const InvoiceListSums searched = store.sumInvoices(query);
            QCOMPARE(searched.count, count);
            QCOMPARE(searched.paid, paid);
            QCOMPARE(searched.open, open);
        }
    }
    InvoiceListQuery overdue;
    overdue.status = Status::Overdue;
    overdue.today = today;
    // No year or month is set here, because the overdue count takes in the whole store.
    QCOMPARE(store.overdueCount(today), store.sumInvoices(overdue).count);
    QVERIFY(store.overdueCount(today) > 0);
    // A day before the first invoice has nothing overdue, so the count follows the day it is given
    // and not the clock.
    QCOMPARE(store.overdueCount(QDate(2025, 1, 1)), 0);
}

// The due date, the standing and the amount open sort the list: what is owed first, the oldest
// due date first; alike rows in the order of printing.
void tst_Payments::listSortedByStanding_data() {
    // The order travels through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("numbers");
    // 10-1 and the credit note 15-1 have no due date and come first, then 1 February, 9 February,
    // 1 March and 5 March. Latest first turns the whole list round, the two without a date
    // included.
    QTest::newRow("due date") << int(InvoiceListOrder::Due) << false
                              << QStringList{"10-1", "15-1", "12-1", "13-1", "11-1", "14-1"};
    QTest::newRow("due date, latest first")
        << int(InvoiceListOrder::Due) << true
        << QStringList{"14-1", "11-1", "13-1", "12-1", "15-1", "10-1"};
    // The three with money owed lead: 10-1 without terms, 11-1 due on 1 March and 14-1 due on 5
    // March. Part paid and open rank alike. After them come the paid, the credited and the credit
    // note.
    QTest::newRow("standing") << int(InvoiceListOrder::Status) << false
                              << QStringList{"10-1", "11-1", "14-1", "12-1", "13-1", "15-1"};
    // 12-1, 13-1 and 15-1 have nothing open, 11-1 has 8.00 less 1.00 and so ties with 14-1 at
    // 7.00, and 10-1 has 9.00. Ties keep the order of printing.
    QTest::newRow("amount open") << int(InvoiceListOrder::Open) << false
                                 << QStringList{"12-1", "13-1", "15-1", "11-1", "14-1", "10-1"};
}

void tst_Payments::listSortedByStanding() {
    QFETCH(int, order);
    QFETCH(bool, descending);
    QFETCH(QStringList, numbers);
    QTemporaryDir dir;
    InvoiceStore store;
    store.open(dir.filePath(QStringLiteral("s.sqlite")));
    const QDate day(2026, 1, 10);
    // Prints and confirms in one step, so the order of the calls below is the order of printing
    // that settles ties.
    const auto add = [&](const QString& number, const QDate& due, Money total) {
        const qint64 id = store.addPrinted(Invoice(number, day, total, due));
        store.confirm(id);
        return id;
    };
    add("10-1", QDate(), M(900));                                 // open, no terms
    const qint64 partly = add("11-1", QDate(2026, 3, 1), M(800)); // partly paid
    store.recordPayment(partly, PaymentKind::Payment, day, M(100), {});
    const qint64 paid = add("12-1", QDate(2026, 2, 1), M(500)); // paid
    store.recordPayment(paid, PaymentKind::Payment, day, M(500), {});
    const qint64 credited = add("13-1", QDate(2026, 2, 9), M(600)); // credited
    // The note is printed before 14-1 although its number is higher, so order of printing and
    // order of number are not the same thing here.
    store.confirm(store.addPrinted(CreditNote("15-1", day, M(600), credited)));
    add("14-1", QDate(2026, 3, 5), M(700)); // open, due last
    QStringList shown;
    for (const InvoiceListRow& row :
         store.listInvoices({}, InvoiceListOrder(order), descending, 0, 10))
        shown << row.number;
    QCOMPARE(shown, numbers);
}

void tst_Payments::olderStoreBroughtUp() {
    // A store whose invoices were kept before the payments: each is open for its whole total,
    // in the sums per month too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.sqlite"));
    {
        // The inner block ends the first store before the file is opened again. The query is
        // declared after the store and so is destroyed before it, leaving no statement in use when
        // the store goes.
        InvoiceStore store;
        store.open(path);
        store.confirm(store.addPrinted(Invoice(QStringLiteral("60-1"), {2026, 3, 1}, M(700))));
        store.confirm(store.addPrinted(Invoice(QStringLiteral("61-1"), {2026, 3, 2}, M(900))));
        QSqlQuery q(store.database());
        // As the step before wrote it: no standing kept, the sums per month without it.
        for (const char* statement :
             {"UPDATE invoice SET open_amount = 0", "UPDATE invoice_month SET open_amount = 0",
              "PRAGMA user_version = 5"})
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        // The order of these statements matters: SQLite refuses to drop a column that an index or
        // a trigger still uses, so those go first and the columns after them. An index or trigger
        // added later on one of these columns has to be dropped here as well.
        for (const char* statement : {"DROP TRIGGER invoice_pieces_insert",
                                      "DROP TRIGGER invoice_pieces_delete",
                                      "DROP TRIGGER invoice_pieces_update",
                                      "DROP TABLE invoice_pieces",
                                      "DROP TABLE reminder",
                                      "DROP TABLE payment",
                                      "DROP INDEX invoice_unsettled",
                                      "DROP INDEX invoice_list_due",
                                      "DROP INDEX invoice_list_status",
                                      "DROP INDEX invoice_list_open",
                                      "DROP TRIGGER invoice_month_insert",
                                      "DROP TRIGGER invoice_month_delete",
                                      "DROP TRIGGER invoice_month_update",
                                      "ALTER TABLE invoice DROP COLUMN paid",
                                      "ALTER TABLE invoice DROP COLUMN credited",
                                      "ALTER TABLE invoice DROP COLUMN open_amount",
                                      "DROP INDEX invoice_credit",
                                      "ALTER TABLE invoice DROP COLUMN credits_id",
                                      "ALTER TABLE invoice DROP COLUMN due_date",
                                      "ALTER TABLE invoice_month DROP COLUMN paid",
                                      "ALTER TABLE invoice_month DROP COLUMN open_amount"})
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        // The step before's triggers, so that the step drops and makes them anew.
        for (const char* name : {"insert", "delete", "update"})
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER invoice_month_%1 AFTER %2 ON invoice "
                                          "BEGIN SELECT 1; END")
                               .arg(QLatin1String(name), QString::fromLatin1(name).toUpper())));
    }
    // Opening the file again finds the lower user_version and runs the steps that add what was
    // taken out above.
    InvoiceStore store;
    store.open(path);
    InvoiceListQuery query;
    query.today = QDate(2026, 3, 3);
    // The 7.00 and the 9.00 are both open in full. The columns were dropped, so this amount has to
    // be worked out again from the totals.
    QCOMPARE(store.sumInvoices(query).open, M(1600));
    QCOMPARE(store.sumInvoices(query).paid, Money());
    const qint64 id = store.listInvoices(query, InvoiceListOrder::Number, false, 0, 1)[0].id;
    store.recordPayment(id, PaymentKind::Payment, query.today, M(100), {});
    // A payment after the step must move the sums: 16.00 open becomes 15.00, with 1.00 paid. This
    // shows that the store goes on keeping them, not just that they were filled in once.
    QCOMPARE(store.sumInvoices(query).open, M(1500));
    QCOMPARE(store.sumInvoices(query).paid, M(100));
}

void tst_Payments::typedAmounts_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    // In ten-thousandths, so 106.5 is 1065000. Rows that are refused carry 0 here, which the test
    // does not compare.
    QTest::addColumn<qint64>("units");
    using S = PaymentAmountReading::Status;
    QTest::newRow("plain") << "en_US"
                           << "106.5" << int(S::Ok) << 1065000LL;
    QTest::newRow("as shown") << "en_US"
                              << "$1,060.00" << int(S::Ok) << 10600000LL;
    // A third decimal is accepted as long as it is a zero; 12.501 in the next row would lose value
    // and is refused.
    QTest::newRow("zeros past the cents") << "en_US"
                                          << "12.500" << int(S::Ok) << 125000LL;
    QTest::newRow("a mill") << "en_US"
                            << "12.501" << int(S::TooManyDecimals) << 0LL;
    QTest::newRow("zero") << "en_US"
                          << "0" << int(S::NotPositive) << 0LL;
    QTest::newRow("negative") << "en_US"
                              << "-1" << int(S::NotPositive) << 0LL;
    QTest::newRow("blank") << "en_US"
                           << "  " << int(S::Empty) << 0LL;
    QTest::newRow("words") << "en_US"
                           << "ten" << int(S::NotANumber) << 0LL;
    // The number itself fits in 64 bits, but multiplied by 10000 it does not.
    QTest::newRow("too large") << "en_US"
                               << "9999999999999999" << int(S::TooLarge) << 0LL;
    QTest::newRow("German") << "de_DE"
                            << "1.000,25" << int(S::Ok) << 10002500LL;
    // In German the full stop groups thousands, and "12.5" is no proper group. It is refused
    // instead of being read as 125 or as 12.50.
    QTest::newRow("German full stop groups") << "de_DE"
                                             << "12.5" << int(S::NotANumber) << 0LL;
    QTest::newRow("yen has no decimals") << "ja_JP"
                                         << "100.5" << int(S::TooManyDecimals) << 0LL;
    // The digits are full-width ones, as a Japanese keyboard may type them, and read as 100.
    QTest::newRow("yen") << "ja_JP"
                         << "１００" << int(S::Ok) << 1000000LL;
    // The number of decimals allowed follows the currency of the locale: the dinar has three, so
    // 1.125 is fine here, while the dollar rows stop at two and the yen at none.
    QTest::newRow("dinar's mills") << "ar_KW"
                                   << "1.125" << int(S::Ok) << 11250LL;
}

void tst_Payments::typedAmounts() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(qint64, units);
    // ReadPaymentAmount is given no locale and goes by the one in force, so the pinned one is held
    // in a named variable that lasts to the end of the test.
    PinnedLocale pinned(locale);
    const PaymentAmountReading reading = ReadPaymentAmount(text);
    QCOMPARE(int(reading.status), status);
    if (reading.ok())
        QCOMPARE(reading.value, Money::fromUnits(units));
    // The text for the user is empty exactly when the reading is good, so a refusal without an
    // explanation fails here.
    QCOMPARE(PaymentAmountRefusal(reading, text).isEmpty(), reading.ok());
}

void tst_Payments::typedDates_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // A year of two digits is read as 2026, not 1926.
    QTest::newRow("short") << "en_US"
                           << "3/5/26" << QDate(2026, 3, 5);
    QTest::newRow("year whole") << "en_US"
                                << "3/5/2026" << QDate(2026, 3, 5);
    // The ISO form is taken beside the locale's own, and blanks around it do no harm.
    QTest::newRow("ISO") << "en_US"
                         << " 2026-03-05 " << QDate(2026, 3, 5);
    // A null date in this column means that the text must be refused. 30 February must not roll
    // over into March.
    QTest::newRow("no such day") << "en_US"
                                 << "2/30/26" << QDate();
    QTest::newRow("words") << "en_US"
                           << "today" << QDate();
    QTest::newRow("empty") << "en_US"
                           << "" << QDate();
    // Day first: the same digits read the American way would be 3 May.
    QTest::newRow("German") << "de_DE"
                            << "05.03.26" << QDate(2026, 3, 5);
    QTest::newRow("German, year whole") << "de_DE"
                                        << "05.03.2026" << QDate(2026, 3, 5);
}

void tst_Payments::typedDates() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    PinnedLocale pinned(locale);
    // A refused text gives an empty optional, turned here into a null date so that one comparison
    // serves both kinds of row.
    QCOMPARE(ReadTypedDate(text).value_or(QDate()), date);
}

// Runs the tests with a core application and no windows, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_Payments)
#include "tst_payments.moc"
