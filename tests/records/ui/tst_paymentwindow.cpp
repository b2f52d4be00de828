// Getting paid in the "Printed Invoices" window: the status, due date and amount open of each
// invoice, the status filter beside the period, the "Paid" and "Open" sums against the store's,
// the chosen invoice's payments, "Record Payment..." (what it offers, what it refuses and asks,
// Enter and Escape, the other decimal separator, a pasted note past its limit) and "Withdraw
// Payment...", the access keys and names of the new controls, the resize service on the dialog,
// and the count of overdue invoices in the main menu's Files menu.
#include "app/FileRoutines.h"
#include "app/ui/Controls.h"
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "app/ui/frmSplash.h"
#include "records/InvoiceJournal.h"
#include "records/InvoiceList.h"
#include "records/ProgramStore.h"
#include "records/ui/frmInvoices.h"
#include "records/ui/frmPayment.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

namespace {

// A Money unit is a hundredth of a cent, so 10650 cents become 1065000 units, $106.50. The tests
// state amounts in whole cents and leave the scale to this one place.
Money Cents(qint64 cents) {
    return Money::fromUnits(cents * 100);
}

// A confirmed invoice in the program's store.
qint64 Stored(const QString& number, const QDate& date, Money total, const QDate& due = {},
              qint64 credits = 0) {
    // A nonzero credits makes this a credit note for the invoice with that id. The caller still
    // passes a positive total and the sign is turned here: Cents(8000) is stored as -$80.00. The
    // subtotal equals the grand total, so no tax comes into the sums under test.
    StoredInvoice in;
    in.number = in.data.invoiceNumber = number;
    in.data.date = date;
    in.data.dueDate = due;
    in.data.customerName = QStringLiteral("Ada Quill");
    in.data.exact.grandTotal = credits ? -total : total;
    in.data.exact.subTotal = in.data.exact.grandTotal;
    in.creditsId = credits;
    InvoiceStore* store = ProgramStore::Store();
    const qint64 id = store->addPrinted(in);
    // The record is added first and confirmed by its id, the two steps that make it a confirmed
    // invoice. The id is returned because payments and credit notes refer to an invoice by id, not
    // by number.
    store->confirm(id);
    return id;
}

// Goes the user's way, through the main menu's action, and not by making the form directly. The
// result is null when the window was not found or did not become active in time, so callers check
// it with QVERIFY before using it.
frmInvoices* OpenWindow() {
    frmSplash* splash = Forms::Splash();
    FormService::Show(splash);
    splash->mnuInvoices->trigger();
    frmInvoices* w = FormService::Find<frmInvoices>();
    // Access keys reach the active window, so a test that sent Alt+P too early would fail for a
    // reason of timing alone.
    if (w && !QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

// Chooses the invoice of this number in the table.
void Choose(frmInvoices* w, const QString& number) {
    // Searches by number, since the row an invoice stands in depends on the table's order and on
    // the filter.
    for (int r = 0; r < w->Model()->rowCount(); ++r)
        if (w->Model()->Row(r).number == number) {
            w->grdInvoices->setCurrentIndex(w->Model()->index(r, 0));
            return;
        }
    // QFAIL returns from this helper and not from the test that called it: the failure is
    // recorded, but the caller runs on with the row chosen before.
    QFAIL(qPrintable(number + " is not shown"));
}

// Reads what the table displays, through the model's display data, so that texts such as "$66.50"
// or "Partly paid" are compared as the user sees them.
QString Cell(frmInvoices* w, const QString& number, int column) {
    for (int r = 0; r < w->Model()->rowCount(); ++r)
        if (w->Model()->Row(r).number == number)
            return w->Model()->index(r, column).data().toString();
    // A marker and not an empty string, because empty is a valid cell: invoice 46-1 without a due
    // date is expected to give QString(), and a missing row must not pass for that.
    return QStringLiteral("<not shown>");
}

// Opens the dialog for the invoice that is current in the table. Tests with a single invoice call
// it without Choose and so rely on the window having made that row current. Null means the dialog
// was not found or did not become active.
frmPayment* OpenDialog(frmInvoices* w) {
    // The window has the keys again once a dialog before has closed.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    // Alt+P is the access key of "Record &Payment...". The key click must return with the dialog
    // still open for Find to meet it, so the dialog cannot be run in a blocking loop of its own.
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    frmPayment* d = FormService::Find<frmPayment>();
    if (d && !QTest::qWaitForWindowActive(d))
        return nullptr;
    return d;
}

// The name a screen reader hears (set on the control, or found for it when the window was made).
QString Accessible(QWidget* widget) {
    return widget->accessibleName();
}

} // namespace

// Each test builds its own folder, recorded services and invoices, then works the real window by
// keys and clicks and checks the screen against the store. The locale alone is held by the class,
// as it has to outlast the test function until the program's state is reset.
class tst_PaymentWindow : public WindowTestCase {
    Q_OBJECT
private slots:
    // The expected texts, such as "$106.50" and "3/16/26", are those of en_US, so the locale is
    // pinned before each test whatever the machine uses.
    void init() { locale_.emplace("en_US"); }
    void cleanup() {
        {
            // The test's own RecordedServices went out of scope when the test function returned,
            // so the reset gets one for itself. The inner block ends it before the locale is
            // released, and the reset thus still runs under the test's locale.
            RecordedServices closing;
            ResetProgramState();
        }
        locale_.reset();
    }
    void keysNamesAndTheDialogsResize();
    void recordsPaymentsUntilPaid();
    void refusesAndAsks_data();
    void refusesAndAsks();
    void otherDecimalSeparator();
    void withdrawsAfterAQuestion();
    void refundOfACreditedInvoice();
    void statusFilterAndSumsEqualTheStores();
    void filesMenuCountsOverdue();
    void escapeWithTheStatusListOpen();

private:
    // Optional, so that init can set it, otherDecimalSeparator can replace it in the middle of a
    // test and cleanup can release it at a chosen moment.
    std::optional<PinnedLocale> locale_;
};

void tst_PaymentWindow::keysNamesAndTheDialogsResize() {
    TempProgramFolder folder;
    RecordedServices services;
    // Ready comes before the first Stored, which takes the program's store as it finds it.
    QVERIFY(ProgramStore::Ready());
    Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(10000));
    frmInvoices* w = OpenWindow();
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    QCOMPARE((QStringList{w->lblStatus->text(), w->lblPayments->text(), w->cmdPayment->text(),
                          w->cmdWithdraw->text()}),
             (QStringList{"S&tatus", "Payme&nts", "Record &Payment...", "&Withdraw Payment..."}));
    QCOMPARE(w->cboStatus->count(), 4);
    QCOMPARE(w->cboStatus->itemText(2), QString("Overdue"));
    const QStringList headings{"Due", "Status", "Open"};
    // Counting on from DueColumn also holds the order: Due, Status and Open must be three
    // neighbouring columns.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(w->Model()->headerData(InvoiceListModel::DueColumn + c, Qt::Horizontal).toString(),
                 headings[c]);
    QCOMPARE(w->lblPaid->text(), QString("Paid"));
    QCOMPARE(w->lblOpen->text(), QString("Open"));
    // Alt+T belongs to the label "S&tatus" and Alt+N to "Payme&nts"; the focus has to land on the
    // control beside the label.
    QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->cboStatus);
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->grdPayments);
    for (QWidget* control :
         QList<QWidget*>{w->cboStatus, w->grdPayments, w->cmdPayment, w->cmdWithdraw})
        QVERIFY2(!Accessible(control).isEmpty(), qPrintable(control->objectName()));
    QCOMPARE(Accessible(w->cboStatus), QString("Status"));
    QVERIFY(!w->cmdWithdraw->isEnabled()); // nothing to withdraw yet

    frmPayment* d = OpenDialog(w);
    QVERIFY(d && d->isVisible());
    QCOMPARE(d->windowTitle(), QString("Record Payment"));
    QVERIFY(d->isModal());
    QVERIFY(QTest::qWaitForWindowActive(d));
    QCOMPARE((QStringList{d->lblAmount->text(), d->lblDate->text(), d->lblNote->text(),
                          d->cmdOK->text(), d->cmdCancel->text()}),
             (QStringList{"&Amount", "&Date", "&Note", "OK", "Cancel"}));
    QCOMPARE(
        (QStringList{Accessible(d->txtAmount), Accessible(d->txtDate), Accessible(d->txtNote)}),
        (QStringList{"Amount", "Date", "Note"}));
    QCOMPARE(QApplication::focusWidget(), d->txtAmount);
    // In the dialog Alt+N means the note, while in the window behind it the same key means the
    // payments table. The modal dialog has to get it.
    QTest::keyClick(d, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), d->txtNote);
    QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), d->txtDate);
    // The resize service scales the dialog's controls with it.
    const QRect before = d->txtNote->geometry();
    // Doubling both sides makes the expected width exact: twice the old one. The Cancel button
    // must still end inside the central widget, which shows that positions are scaled along with
    // sizes.
    d->resize(d->width() * 2, d->height() * 2);
    QCOMPARE(d->txtNote->width(), before.width() * 2);
    QVERIFY(d->txtNote->font().pointSizeF() > 8);
    QVERIFY(d->cmdCancel->geometry().bottom() < d->centralWidget()->height());
    // Escape leaves it, nothing recorded.
    QTest::keyClick(d->txtDate, Qt::Key_Escape);
    // Closing may need a turn of the event loop, so the check is retried until the dialog is gone.
    // The same goes for the other tests that wait for it to close.
    QTRY_VERIFY(!FormService::Find<frmPayment>());
    QVERIFY(ProgramStore::Store()->payments(w->Model()->Row(0).id).isEmpty());
    QVERIFY(services.messages.isEmpty());
}

void tst_PaymentWindow::recordsPaymentsUntilPaid() {
    TempProgramFolder folder;
    RecordedServices services;
    // Today is fixed at 1 March, before the due date of 16 March, so the unpaid invoice reads
    // "Open" and not "Overdue". The dialog offers this same day as the payment's date.
    services.today = QDate(2026, 3, 1);
    QVERIFY(ProgramStore::Ready());
    const qint64 id =
        Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(10650), QDate(2026, 3, 16));
    Stored(QStringLiteral("46-1"), {2026, 2, 15}, Cents(500));
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Open"));
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::DueColumn), QString("3/16/26"));
    QCOMPARE(Cell(w, "46-1", InvoiceListModel::DueColumn), QString());
    // $106.50 of 45-1 and $5.00 of 46-1 make $111.50. An invoice without a due date counts as open
    // like any other.
    QCOMPARE(w->lblOpenValue->text(), QString("$111.50"));
    QCOMPARE(w->lblPaidValue->text(), QString("$0.00"));
    Choose(w, "45-1");
    frmPayment* d = OpenDialog(w);
    QVERIFY(d);
    // The amount still open offered and selected, so that typing replaces it; today offered.
    QCOMPARE(d->txtAmount->text(), QString("$106.50"));
    QCOMPARE(d->txtAmount->selectedText(), d->txtAmount->text());
    QCOMPARE(d->txtDate->text(), QString("3/1/26"));
    // Typed as keys and not set as text, because the point is that the selected offer is replaced.
    // Without the selection the 40 would be added to "$106.50".
    TypeKeys(d->txtAmount, "40");
    d->txtNote->setFocus();
    TypeKeys(d->txtNote, "Cheque 1187 \"Zoë\"");
    QTest::keyClick(d->txtNote, Qt::Key_Return); // Enter records
    QTRY_VERIFY(!FormService::Find<frmPayment>());
    QVERIFY(services.messages.isEmpty());
    const QList<PaymentEntry> paid = ProgramStore::Store()->payments(id);
    // The size is compared first: a failed QCOMPARE leaves the test, so paid[0] is not read from
    // an empty list.
    QCOMPARE(paid.size(), 1);
    QCOMPARE(paid[0].amount, Cents(4000));
    QCOMPARE(paid[0].date, QDate(2026, 3, 1));
    QCOMPARE(paid[0].note, QString("Cheque 1187 \"Zoë\""));
    // The same invoice stays chosen, its payment listed.
    QCOMPARE(w->Model()->Row(w->grdInvoices->currentIndex().row()).id, id);
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Partly paid"));
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::OpenColumn), QString("$66.50"));
    QCOMPARE(w->grdPayments->rowCount(), 1);
    QCOMPARE((QStringList{w->grdPayments->item(0, 0)->text(), w->grdPayments->item(0, 1)->text(),
                          w->grdPayments->item(0, 2)->text(), w->grdPayments->item(0, 3)->text()}),
             (QStringList{"3/1/26", "Payment", "$40.00", "Cheque 1187 \"Zoë\""}));
    QCOMPARE(w->lblPaidValue->text(), QString("$40.00"));
    // $111.50 less the $40.00 paid. The note's quotes and its ë have to come back unchanged from
    // the store and in the table.
    QCOMPARE(w->lblOpenValue->text(), QString("$71.50"));
    // The rest, as offered, with OK.
    d = OpenDialog(w);
    QVERIFY(d);
    // $106.50 less $40.00: the offer is the amount still open, not the invoice's total. It is
    // taken as it stands, dollar sign included, so the dialog must be able to read its own format.
    QCOMPARE(d->txtAmount->text(), QString("$66.50"));
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!FormService::Find<frmPayment>());
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Paid"));
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::OpenColumn), QString("$0.00"));
    QCOMPARE(w->lblPaidValue->text(), QString("$106.50"));
    // What remains is 46-1 alone. 45-1 is now settled by $40.00 and $66.50, both of them still
    // listed.
    QCOMPARE(w->lblOpenValue->text(), QString("$5.00"));
    QCOMPARE(w->grdPayments->rowCount(), 2);
    QVERIFY(services.messages.isEmpty());
}

// The invoice behind these rows is $100.00 of 14 February with today at 1 March; "over", "before"
// and "after" are measured against that. An empty message means that nothing may be said, and 0
// recorded means that the dialog must stay open.
void tst_PaymentWindow::refusesAndAsks_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QList<Services::Answer>>("answers");
    QTest::addColumn<QString>("message"); // the first message's words
    // The amounts in this column are written with LL because QTest matches a value's type with the
    // column's: a plain int would not fit a qint64 column.
    QTest::addColumn<qint64>("recorded"); // cents, 0: nothing
    using A = Services::Answer;
    const QString today = QStringLiteral("3/1/26");
    QTest::newRow("zero") << "0.00" << today << "" << QList<A>{} << "more than zero" << 0LL;
    QTest::newRow("negative") << "-5" << today << "" << QList<A>{} << "more than zero" << 0LL;
    QTest::newRow("empty") << "" << today << "" << QList<A>{} << "Type the amount" << 0LL;
    QTest::newRow("no number") << "ten" << today << "" << QList<A>{} << "\"ten\" is no amount"
                               << 0LL;
    // Three decimals are refused here because the last one is not zero. "12.500" further down has
    // three as well and is taken as $12.50, since nothing is lost by dropping the zero.
    QTest::newRow("a mill too many")
        << "12.345" << today << "" << QList<A>{} << "more decimals than the currency has" << 0LL;
    // Seventeen digits at 10000 units to the dollar come to about 10^21, past the 9.2 * 10^18 that
    // a qint64 can hold. This must be refused with words and not wrap round to some other amount.
    QTest::newRow("too large") << "99999999999999999" << today << "" << QList<A>{} << "too large"
                               << 0LL;
    QTest::newRow("no date") << "10"
                             << "2/30/26"
                             << "" << QList<A>{} << "is no date" << 0LL;
    // One character more than PaymentNoteLimit; the message counts what was given, 201, which puts
    // the limit at 200.
    QTest::newRow("note past its limit") << "10" << today << QString(PaymentNoteLimit + 1, u'n')
                                         << QList<A>{} << "The note has 201 characters" << 0LL;
    QTest::newRow("over, No") << "150" << today << "" << QList<A>{A::No}
                              << "$150.00 is more than the $100.00 still open" << 0LL;
    // Paying more than is open is a question and not a refusal: after Yes the whole $150.00 is
    // recorded, not cut down to the $100.00 open.
    QTest::newRow("over, Yes") << "150" << today << "" << QList<A>{A::Yes}
                               << "$150.00 is more than the $100.00 still open" << 15000LL;
    QTest::newRow("before the invoice, No")
        << "10"
        << "2/1/26"
        << "" << QList<A>{A::No} << "before the invoice's date" << 0LL;
    // The date is given in ISO form although the locale writes 3/5/26, so this row also holds that
    // both forms are read.
    QTest::newRow("after today, Yes") << "10"
                                      << "2026-03-05"
                                      << "" << QList<A>{A::Yes} << "after today" << 1000LL;
    QTest::newRow("trailing zeros") << "12.500" << today << "" << QList<A>{} << "" << 1250LL;
    // The dollar sign is not what fails here, as the offered "$66.50" is accepted with it. The
    // comma is: it sets off a group of two digits.
    QTest::newRow("currency symbol")
        << "$1,00.00" << today << "" << QList<A>{} << "is no amount" << 0LL;
}

void tst_PaymentWindow::refusesAndAsks() {
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, note);
    QFETCH(QList<Services::Answer>, answers);
    QFETCH(QString, message);
    QFETCH(qint64, recorded);
    TempProgramFolder folder;
    RecordedServices services;
    services.today = QDate(2026, 3, 1);
    QVERIFY(ProgramStore::Ready());
    const qint64 id = Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(10000));
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    frmPayment* d = OpenDialog(w);
    QVERIFY(d);
    // setText puts in the row's text whole, so that the checks made on OK are tested and not what
    // the box does with single keys.
    d->txtAmount->setText(amount);
    d->txtDate->setText(date);
    // The note pasted, as a user would bring a long text.
    QApplication::clipboard()->setText(note);
    d->txtNote->setFocus();
    d->txtNote->paste();
    QCOMPARE(d->txtNote->text(), note); // kept whole: the limit is said, not cut silently
    // The answers are laid ready before the click, because a question is asked and answered while
    // the click is still being handled.
    services.answers = answers;
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(services.messages.isEmpty());
    } else {
        QVERIFY(!services.messages.isEmpty());
        // The first message is the one compared: a refusal for the refused rows, the question
        // itself for the rows with an answer.
        QVERIFY2(services.messages.first().text.contains(message),
                 qPrintable(services.messages.first().text));
    }
    const QList<PaymentEntry> payments = ProgramStore::Store()->payments(id);
    // Covers both the refused input and a question answered No. In either case the store stays
    // empty and the user can correct the entry without typing it again.
    if (recorded == 0) {
        QVERIFY(payments.isEmpty());
        // The dialog stays, what was typed as it was typed.
        QVERIFY(FormService::Find<frmPayment>() == d);
        QCOMPARE(d->txtAmount->text(), amount);
        QCOMPARE(d->txtNote->text(), note);
    } else {
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments[0].amount, Cents(recorded));
        QTRY_VERIFY(!FormService::Find<frmPayment>());
    }
}

void tst_PaymentWindow::otherDecimalSeparator() {
    // Under de_DE the amount is read with its comma and its groups; "12.5" is no amount there
    // (the full stop groups thousands), and says so.
    locale_.emplace("de_DE");
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(ProgramStore::Ready());
    const qint64 id = Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(123450));
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    // The first round is offered 1234,50 and pays 1000,25, which leaves 234,25 for the second.
    // That one pays 12,50, and 221,75 stays open. The offer is compared through FormatCurrency, so
    // the German layout need not be spelled out here.
    for (const QString& typed : {QStringLiteral("1.000,25"), QStringLiteral("12,5")}) {
        frmPayment* d = OpenDialog(w);
        QVERIFY(d);
        QCOMPARE(d->txtAmount->text(),
                 FormatCurrency(ProgramStore::Store()->payments(id).isEmpty() ? Cents(123450)
                                                                              : Cents(23425)));
        d->txtAmount->setText(typed);
        // Key_Enter is the keypad's key; other tests send Key_Return. Both have to record.
        QTest::keyClick(d->txtAmount, Qt::Key_Enter);
        QTRY_VERIFY(!FormService::Find<frmPayment>());
    }
    const QList<PaymentEntry> payments = ProgramStore::Store()->payments(id);
    QCOMPARE(payments.size(), 2);
    QCOMPARE(payments[0].amount, Cents(100025));
    QCOMPARE(payments[1].amount, Cents(1250));
    QCOMPARE(w->lblOpenValue->text(), FormatCurrency(Cents(22175)));
    QVERIFY(services.messages.isEmpty());
    frmPayment* d = OpenDialog(w);
    QVERIFY(d);
    d->txtAmount->setText(QStringLiteral("12.5"));
    // This one is refused, so the dialog stays open and the same d is used for the typing below.
    QTest::keyClick(d->txtAmount, Qt::Key_Enter);
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages[0].text.contains(QStringLiteral("\"12.5\" is no amount")));
    QCOMPARE(ProgramStore::Store()->payments(id).size(), 2);
    // Typed as a user types it: the keypad's decimal key gives the comma, full-width digits
    // read as digits.
    d->txtAmount->selectAll();
    TypeKeys(d->txtAmount, QStringLiteral("１0"));
    QTest::keyClick(d->txtAmount, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(d->txtAmount, QStringLiteral("75"));
    // The box shows the full-width digit as it was typed; it is turned into a number on reading,
    // and 10,75 is recorded.
    QCOMPARE(d->txtAmount->text(), QStringLiteral("１0,75"));
    QTest::keyClick(d->txtAmount, Qt::Key_Enter);
    QTRY_VERIFY(!FormService::Find<frmPayment>());
    QCOMPARE(ProgramStore::Store()->payments(id).size(), 3);
    QCOMPARE(ProgramStore::Store()->payments(id).last().amount, Cents(1075));
}

void tst_PaymentWindow::withdrawsAfterAQuestion() {
    TempProgramFolder folder;
    RecordedServices services;
    services.today = QDate(2026, 3, 20);
    QVERIFY(ProgramStore::Ready());
    InvoiceStore* store = ProgramStore::Store();
    const qint64 id = Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(10000), {2026, 3, 16});
    // Recorded straight in the store before the window opens, so the window has to read the
    // payment from there. It covers the whole $100.00, which makes the status "Paid" although the
    // due date passed four days before today.
    store->recordPayment(id, PaymentKind::Payment, {2026, 3, 10}, Cents(10000), "transfer");
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Paid"));
    QVERIFY(w->cmdWithdraw->isEnabled());
    services.answers = {Services::Answer::No};
    QTest::keyClick(w, Qt::Key_W, Qt::AltModifier);
    QCOMPARE(services.messages.size(), 1);
    // No is the default button, so an Enter pressed by habit withdraws nothing. The text names
    // amount, date and invoice, so that the user can tell which payment is meant.
    QCOMPARE(services.messages[0].buttons, Services::Buttons::YesNoDefaultNo);
    QVERIFY(services.messages[0].text.contains("Withdraw the payment of $100.00 of 3/10/26 on "
                                               "invoice 45-1?"));
    QCOMPARE(store->payments(id).size(), 1);
    services.answers = {Services::Answer::Yes};
    QTest::keyClick(w, Qt::Key_W, Qt::AltModifier);
    const QList<PaymentEntry> history = store->payments(id);
    // A withdrawal deletes nothing: the payment stays, marked as withdrawn, and a second entry
    // dated today is put behind it.
    QCOMPARE(history.size(), 2);
    QVERIFY(history[0].withdrawn);
    QCOMPARE(history[1].kind, PaymentKind::Withdrawal);
    QCOMPARE(history[1].date, QDate(2026, 3, 20));
    // Past its due date and nothing paid: overdue again; the history shows both entries.
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Overdue"));
    QCOMPARE(w->grdPayments->rowCount(), 2);
    QCOMPARE(w->grdPayments->item(0, 1)->text(), QString("Payment, withdrawn"));
    QCOMPARE(w->grdPayments->item(1, 1)->text(), QString("Withdrawal of 3/10/26"));
    // Neither a payment already withdrawn nor the withdrawal itself can be withdrawn, so with
    // these two entries the button has nothing to act on.
    QVERIFY(!w->cmdWithdraw->isEnabled());
    QCOMPARE(w->lblPaidValue->text(), QString("$0.00"));
}

void tst_PaymentWindow::refundOfACreditedInvoice() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(ProgramStore::Ready());
    InvoiceStore* store = ProgramStore::Store();
    const qint64 id = Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(8000));
    store->recordPayment(id, PaymentKind::Payment, {2026, 2, 14}, Cents(8000), {});
    // The credit note points to 45-1 by its id. The customer had already paid the $80.00, so the
    // invoice is now paid for but no longer owed.
    Stored(QStringLiteral("46-1"), {2026, 2, 15}, Cents(8000), {}, id);
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Refund due"));
    // $80.00 invoiced, less $80.00 credited, less $80.00 paid gives -$80.00, shown in parentheses.
    // The dialog below turns the sign round and offers "$80.00" as a refund.
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::OpenColumn), QString("($80.00)")); // owed back
    QCOMPARE(Cell(w, "46-1", InvoiceListModel::StatusColumn), QString("Credit note"));
    QCOMPARE(Cell(w, "46-1", InvoiceListModel::OpenColumn), QString());
    // A credit note takes no payment.
    Choose(w, "46-1");
    QVERIFY(!w->cmdPayment->isEnabled());
    // The credited invoice takes the refund that is owed.
    Choose(w, "45-1");
    frmPayment* d = OpenDialog(w);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Record Refund"));
    QCOMPARE(d->txtAmount->text(), QString("$80.00"));
    QTest::keyClick(d->txtAmount, Qt::Key_Return);
    QTRY_VERIFY(!FormService::Find<frmPayment>());
    QCOMPARE(store->payments(id).last().kind, PaymentKind::Refund);
    QCOMPARE(Cell(w, "45-1", InvoiceListModel::StatusColumn), QString("Credited"));
    // The pair nets to zero; nothing is open.
    QCOMPARE(w->lblSumValue[InvoiceJournal::TotalSum]->text(), QString("$0.00"));
    QCOMPARE(w->lblOpenValue->text(), QString("$0.00"));
    QCOMPARE(w->lblPaidValue->text(), QString("$0.00"));
    QVERIFY(services.messages.isEmpty());
}

void tst_PaymentWindow::statusFilterAndSumsEqualTheStores() {
    TempProgramFolder folder;
    RecordedServices services;
    services.today = QDate(2026, 5, 1);
    QVERIFY(ProgramStore::Ready());
    InvoiceStore* store = ProgramStore::Store();
    // Dates run in steps of five days from 5 January to 30 April, all before today, 1 May. Every
    // third invoice has no due date and so cannot be overdue. By i % 4 a quarter are partly paid
    // with $3.33, a quarter are paid in full and the rest unpaid. The smallest total is $19.99, so
    // $3.33 does not settle any of them.
    for (int i = 0; i < 24; ++i) {
        const QDate date = QDate(2026, 1, 5).addDays(i * 5);
        const Money total = Cents(1999 + 101 * i);
        const qint64 id = Stored(QStringLiteral("%1-1").arg(date.dayOfYear()), date, total,
                                 i % 3 ? date.addDays(14) : QDate());
        if (i % 4 == 1)
            store->recordPayment(id, PaymentKind::Payment, date, Cents(333), {});
        if (i % 4 == 2)
            store->recordPayment(id, PaymentKind::Payment, date, total, {});
    }
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    const QStringList statuses{"All", "Open", "Overdue", "Paid"};
    for (int year : {0, 2026}) {
        w->cboYear->setCurrentIndex(w->cboYear->findData(year));
        for (int part : {0, 3}) { // the whole year, the 3rd quarter is empty of all
            // With year 0 the part box is left alone while quarter 3 still goes into the query, so
            // that pass also requires that a quarter without a year narrows nothing.
            if (year != 0)
                w->cboPart->setCurrentIndex(part);
            for (int s = 0; s < statuses.size(); ++s) {
                w->cboStatus->setCurrentIndex(s);
                InvoiceListQuery query =
                    ListQuery(QString(), year, part >= 1 && part <= 4 ? part : 0, 0);
                // The box's index is used as the enum's value. The order of the entries and that
                // of InvoiceListQuery::Status must therefore stay the same.
                query.status = InvoiceListQuery::Status(s);
                query.today = services.today;
                const InvoiceListSums sums = store->sumInvoices(query);
                QCOMPARE(w->lblPaidValue->text(), FormatCurrency(*sums.paid));
                QCOMPARE(w->lblOpenValue->text(), FormatCurrency(*sums.open));
                QCOMPARE(w->lblSumValue[InvoiceJournal::TotalSum]->text(),
                         FormatCurrency(*sums.sums[5]));
                QCOMPARE(w->Model()->rowCount(), sums.count);
                // Each row shown has the status the filter keeps.
                for (int r = 0; r < w->Model()->rowCount(); ++r) {
                    const QString status =
                        w->Model()->index(r, InvoiceListModel::StatusColumn).data().toString();
                    // "Open" takes in whatever still has money to come, under three different
                    // status words. "Overdue" and "Paid" each match their own word alone, and
                    // "All" sets no condition.
                    if (s == 1)
                        QVERIFY2(QStringList({"Open", "Partly paid", "Overdue"}).contains(status),
                                 qPrintable(status));
                    else if (s >= 2)
                        QCOMPARE(status, statuses[s]);
                }
                // Guards against an empty agreement: two empty lists would be equal as well. Among
                // others the invoice of 25 January, unpaid and due on 8 February, is overdue here.
                if (s == 2 && part == 0)
                    QVERIFY(sums.count > 0);
            }
        }
    }
    // The search keeps the status too.
    w->cboYear->setCurrentIndex(0);
    w->cboStatus->setCurrentIndex(3);
    // The small letters have to find "Ada Quill", so the search covers the customer's name and
    // ignores case.
    TypeKeys(w->txtSearch, "ada");
    for (int r = 0; r < w->Model()->rowCount(); ++r)
        QCOMPARE(w->Model()->index(r, InvoiceListModel::StatusColumn).data().toString(),
                 QString("Paid"));
    // Without this the loop above would pass on an empty table as well.
    QVERIFY(w->Model()->rowCount() > 0);
}

void tst_PaymentWindow::filesMenuCountsOverdue() {
    TempProgramFolder folder;
    RecordedServices services;
    // An invoice is overdue from the day after its due date: those due on the 15th and the 14th
    // count, the one due today does not, which makes two.
    services.today = QDate(2026, 3, 16);
    QVERIFY(ProgramStore::Ready());
    const qint64 a = Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(100), {2026, 3, 15});
    Stored(QStringLiteral("45-2"), {2026, 2, 14}, Cents(100), {2026, 3, 14});
    Stored(QStringLiteral("45-3"), {2026, 2, 14}, Cents(100), {2026, 3, 16}); // due today
    frmSplash* splash = Forms::Splash();
    FormService::Show(splash);
    QCOMPARE(splash->mnuInvoices->text(), QString("Printed &Invoices (2 overdue)"));
    // Paid behind the menu's back, straight in the store. The new count has to appear once the
    // user comes back to the menu.
    ProgramStore::Store()->recordPayment(a, PaymentKind::Payment, {2026, 3, 16}, Cents(100), {});
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_M, Qt::AltModifier); // back to the menu
    QTRY_VERIFY(splash->isVisible());
    QCOMPARE(splash->mnuInvoices->text(), QString("Printed &Invoices (1 overdue)"));
    // a + 1 is the id of 45-2. This relies on the fresh store giving out ids one after the other,
    // so keep the two Stored calls next to each other.
    ProgramStore::Store()->recordPayment(a + 1, PaymentKind::Payment, {2026, 3, 16}, Cents(100),
                                         {});
    services.today = QDate(2026, 3, 16);
    // The menu is already on show and nothing opens it anew, so the count is refreshed by hand. At
    // zero the parentheses vanish altogether instead of reading "(0 overdue)".
    splash->ShowOverdueCount();
    QCOMPARE(splash->mnuInvoices->text(), QString("Printed &Invoices"));
}

// Escape with the status list open closes the list alone: the window stays, the filter as it
// was; the wheel over the list without the focus changes nothing.
void tst_PaymentWindow::escapeWithTheStatusListOpen() {
    TempProgramFolder folder;
    RecordedServices services;
    QVERIFY(ProgramStore::Ready());
    Stored(QStringLiteral("45-1"), {2026, 2, 14}, Cents(123450));
    frmInvoices* w = OpenWindow();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->cboStatus);
    QTest::keyClick(w->cboStatus, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(w->cboStatus->view()->isVisible());
    // Moves the highlight in the open list to the second entry without choosing it. Escape must
    // drop that, which is why the index is still expected to be 0.
    QTest::keyClick(w->cboStatus->view(), Qt::Key_Down);
    QTest::keyClick(w->cboStatus->view(), Qt::Key_Escape);
    QTRY_VERIFY(!w->cboStatus->view()->isVisible());
    QVERIFY(w->isVisible());
    QCOMPARE(w->cboStatus->currentIndex(), 0);
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    // An angle of -120 is one notch downwards, which would take a plain combo box to its next
    // entry. sendEvent hands it to the box directly, without the pointer having to be there.
    QWheelEvent wheel(QPointF(5, 5), w->cboStatus->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->cboStatus, &wheel);
    QCOMPARE(w->cboStatus->currentIndex(), 0);
    // The row count shows that the list is still unfiltered, in addition to the box's own index.
    QCOMPARE(w->Model()->rowCount(), 1);
    QVERIFY(services.messages.isEmpty());
}

// The moc file is included after this line because a class with Q_OBJECT that is declared in a
// .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(tst_PaymentWindow)
#include "tst_paymentwindow.moc"
