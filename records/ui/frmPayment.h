#pragma once
// The small window "Record Payment" over Printed Invoices: the amount (the amount still open
// offered, selected), the date (today offered) and a note for one invoice; Enter or OK records
// it in the invoice store in one transaction, Escape or Cancel leaves it. On an invoice whose
// customer is owed money back it records the refund ("Record Refund").
#include "app/ui/FormService.h"
#include "records/InvoiceStore.h"

#include <functional>

class LorvexTextBox;
class QLabel;
class QPushButton;

class frmPayment : public LorvexForm {
    Q_OBJECT
public:
    // The invoice's key, number and date as the list shows them, and its standing now.
    // `recorded` runs once a payment is in the store.
    frmPayment(qint64 invoiceId, const QString& number, const QDate& invoiceDate,
               const PaymentStanding& standing, std::function<void()> recorded);

    QLabel* lblInvoice = nullptr;
    QLabel* lblAmount = nullptr;
    LorvexTextBox* txtAmount = nullptr;
    QLabel* lblDate = nullptr;
    LorvexTextBox* txtDate = nullptr;
    QLabel* lblNote = nullptr;
    LorvexTextBox* txtNote = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    bool IsRefund() const { return refund_; }

protected:
    void FormCreated() override;
    // Its close box only closes it.
    void FormAboutToClose(CloseReason reason) override;
    // Over Printed Invoices it never becomes the program's active window: the window under it
    // keeps its rows and its chosen invoice.
    bool event(QEvent* event) override;

private:
    void cmdOK_Click();

    qint64 invoiceId_ = 0;
    QString number_;
    QDate invoiceDate_;
    Money open_; // what is open (a refund: what is owed back), never negative
    bool refund_ = false;
    std::function<void()> recorded_;
};
