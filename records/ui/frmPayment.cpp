/*
 * Builds and runs a small window that takes one payment or refund for one invoice. The constructor
 * reads the direction off the sign of the open amount and keeps that amount as a positive sum, so
 * the captions, the checks and the stored kind all rest on refund_ and open_. A click on OK takes
 * the entries through refusals, then questions, then the store, and a return before the end leaves
 * the window open with what was typed. Only after the store has accepted the entry does the window
 * close and the caller's callback run.
 */
#include "records/ui/frmPayment.h"

#include "app/FileRoutines.h"
#include "app/Services.h"
#include "app/ui/Controls.h"
#include "app/ui/KeyFilterBoxes.h"
#include "app/ui/Startup.h"
#include "records/ProgramStore.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

frmPayment::frmPayment(qint64 invoiceId, const QString& number, const QDate& invoiceDate,
                       const PaymentStanding& standing, std::function<void()> recorded)
    : invoiceId_(invoiceId), number_(number), invoiceDate_(invoiceDate),
      refund_(standing.open.isNegative()), recorded_(std::move(recorded)) {
    // A standing of -12.50 gives refund_ true and an open_ of 12.50. This is set in the body
    // because open_ is declared before refund_: in the initialiser list it would be worked out
    // before refund_ has its value.
    open_ = refund_ ? -standing.open : standing.open;
    setObjectName(QStringLiteral("frmPayment"));
    setWindowTitle(refund_ ? QStringLiteral("Record Refund") : QStringLiteral("Record Payment"));
    setWindowModality(Qt::ApplicationModal);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFont(QFont(QStringLiteral("Arial"), 8));

    const QString date = QLocale().toString(invoiceDate, QLocale::ShortFormat);
    lblInvoice = MakeLabel(client,
                           refund_ ? QStringLiteral("Invoice %1 of %2: %3 is owed back")
                                         .arg(number, date, FormatCurrencyExact(open_))
                                   : QStringLiteral("Invoice %1 of %2: %3 is open")
                                         .arg(number, date, FormatCurrencyExact(open_)),
                           120, 120, 4560, 225);
    lblInvoice->setObjectName(QStringLiteral("lblInvoice"));

    const auto box = [client](const char* name, int top, int width) {
        auto* b = new LorvexTextBox(client);
        b->setObjectName(QString::fromLatin1(name));
        PlaceTwips(b, 1200, top, width, 315);
        return b;
    };
    // The caption sits 45 twips below the top of its box, so for a box at 480 it stands at 525.
    // The buddy is what makes the "&" letter work: Alt+A moves to txtAmount.
    const auto label = [client](const char* name, const QString& caption, QWidget* buddy, int top) {
        QLabel* l = MakeLabel(client, caption, 120, top + 45, 1020, 225);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    txtAmount = box("txtAmount", 480, 1800);
    txtAmount->setToolTip(refund_ ? QStringLiteral("The amount paid back to the customer")
                                  : QStringLiteral("The amount the customer paid"));
    txtAmount->setAccessibleName(QStringLiteral("Amount"));
    // The keypad's decimal key types the locale's separator, as in every amount box.
    VerifyData::MakeNumberBox(txtAmount);
    txtAmount->setText(FormatCurrencyExact(open_));
    lblAmount = label("lblAmount", QStringLiteral("&Amount"), txtAmount, 480);
    txtDate = box("txtDate", 900, 1800);
    txtDate->setToolTip(QStringLiteral("The day it was paid"));
    txtDate->setAccessibleName(QStringLiteral("Date"));
    txtDate->setText(QLocale().toString(Services::Today(), QLocale::ShortFormat));
    lblDate = label("lblDate", QStringLiteral("&Date"), txtDate, 900);
    txtNote = box("txtNote", 1320, 3480);
    txtNote->setToolTip(
        QStringLiteral("How it was paid, a reference (up to %1 characters)").arg(PaymentNoteLimit));
    txtNote->setAccessibleName(QStringLiteral("Note"));
    lblNote = label("lblNote", QStringLiteral("&Note"), txtNote, 1320);

    cmdOK = new QPushButton(QStringLiteral("OK"), client);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(refund_ ? QStringLiteral("Records the refund")
                              : QStringLiteral("Records the payment"));
    PlaceTwips(cmdOK, 1800, 1860, 1260, 345);
    MakeFlatButton(cmdOK, ButtonColour::Green);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), client);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Records nothing"));
    PlaceTwips(cmdCancel, 3420, 1860, 1260, 345);
    MakeFlatButton(cmdCancel, ButtonColour::Orange);
    SetDefaultButton(this, cmdOK);
    SetCancelButton(this, cmdCancel);
    const QList<QWidget*> order{txtAmount, txtDate, txtNote, cmdOK, cmdCancel};
    // Starts at 1 because each step links a widget to the one before it.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdOK, &QPushButton::clicked, this, Guard([this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, Guard([this] { FormService::Close(this); }));

    resize(TwipsToPixels(4800), TwipsToPixels(2400));
    // The controls stand at fixed places, so a window smaller than this would cut them off.
    setMinimumSize(size());
}

// The offered amount is selected so that the first key typed replaces it, while Enter takes it as
// it stands.
void frmPayment::FormCreated() {
    txtAmount->setFocus();
    txtAmount->selectAll();
}

// Nothing is asked or kept here, whatever the reason for closing: entries reach the store through
// cmdOK_Click alone.
void frmPayment::FormAboutToClose(CloseReason) {}

bool frmPayment::event(QEvent* event) {
    // Passes over LorvexForm for this one event type and goes straight to the Qt base class; every
    // other event still takes the usual way through LorvexForm.
    if (event->type() == QEvent::WindowActivate)
        return QMainWindow::event(event);
    return LorvexForm::event(event);
}

void frmPayment::cmdOK_Click() {
    // Shows the message first, then puts the focus in the box at fault with its text selected,
    // ready to be typed over. The caller must still return.
    const auto refuse = [this](QLineEdit* box, const QString& text) {
        Services::MsgBox(text, windowTitle());
        box->setFocus();
        box->selectAll();
    };
    const PaymentAmountReading amount = ReadPaymentAmount(txtAmount->text());
    if (!amount.ok()) {
        refuse(txtAmount, PaymentAmountRefusal(amount, txtAmount->text()));
        return;
    }
    const std::optional<QDate> date = ReadTypedDate(txtDate->text());
    if (!date) {
        refuse(txtDate, QStringLiteral("\"%1\" is no date. Type it as %2.")
                            .arg(txtDate->text().trimmed(),
                                 QLocale().toString(Services::Today(), QLocale::ShortFormat)));
        return;
    }
    if (txtNote->text().size() > PaymentNoteLimit) {
        refuse(txtNote, QStringLiteral("The note has %1 characters; it may have up to %2.")
                            .arg(txtNote->text().size())
                            .arg(PaymentNoteLimit));
        return;
    }
    const QString what = refund_ ? QStringLiteral("refund") : QStringLiteral("payment");
    const auto ask = [this](const QString& question) {
        return Services::MsgBox(question, windowTitle(), Services::Buttons::YesNoDefaultNo) ==
               Services::Answer::Yes;
    };
    // open_ is the standing handed over when the window was made. With 100.00 open, 100.00 passes
    // without a question and 100.01 asks; No is the default answer, so a hasty Enter records
    // nothing.
    if (amount.value > open_ &&
        !ask(
            refund_
                ? QStringLiteral("%1 is more than the %2 owed back on invoice %3. Record "
                                 "the refund all the same?")
                      .arg(FormatCurrencyExact(amount.value), FormatCurrencyExact(open_), number_)
                : QStringLiteral("%1 is more than the %2 still open on invoice %3. Record "
                                 "the payment all the same?")
                      .arg(FormatCurrencyExact(amount.value), FormatCurrencyExact(open_), number_)))
        return;
    const QLocale locale;
    // An invoice without a valid date skips this question. A payment on the invoice's own day
    // passes; one from the day before asks.
    if (invoiceDate_.isValid() && *date < invoiceDate_ &&
        !ask(QStringLiteral("The %1 is dated %2, before the invoice's date, %3. Record it all "
                            "the same?")
                 .arg(what, locale.toString(*date, QLocale::ShortFormat),
                      locale.toString(invoiceDate_, QLocale::ShortFormat))))
        return;
    if (*date > Services::Today() &&
        !ask(QStringLiteral("The %1 is dated %2, after today. Record it all the same?")
                 .arg(what, locale.toString(*date, QLocale::ShortFormat))))
        return;
    InvoiceStore* store = ProgramStore::IsOpen() ? ProgramStore::Store() : nullptr;
    if (!store) {
        Services::MsgBox(ProgramStore::Fault(), windowTitle());
        return;
    }
    try {
        // The kind tells a refund from a payment, not a minus sign: the amount goes in as it was
        // read from the box.
        store->recordPayment(invoiceId_, refund_ ? PaymentKind::Refund : PaymentKind::Payment,
                             *date, amount.value, txtNote->text());
    } catch (const LorvexFailure& failure) {
        // The window stays open with its entries after a failure, and the callback does not run.
        Services::MsgBox(failure.message(), windowTitle());
        return;
    }
    // Copied to a local so that no member is read once Close has been called on this window. The
    // callback comes last, when the payment is stored, and an empty one is skipped because calling
    // it would throw.
    const std::function<void()> recorded = recorded_;
    FormService::Close(this);
    if (recorded)
        recorded();
}
