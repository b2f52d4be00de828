#pragma once
// The "Printed Invoices" window: the invoice store's printed invoices in a table, newest first,
// a search box and a period choice in front of it, the sums of the invoices shown under it, and
// the PDF of the chosen invoice opened, handed to the mail program or the shown rows exported as
// CSV, and a payment reminder sent for an overdue one.
#include "app/ui/FormService.h"
#include "records/InvoiceList.h"

#include <functional>

class LorvexTextBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

class frmInvoices : public LorvexForm {
    Q_OBJECT
public:
    frmInvoices();

    // The file the shown rows are exported to, asked of the user (empty: cancelled). Tests
    // answer it in place of the desktop's file dialog.
    static std::function<QString(QWidget* parent, const QString& suggested)> ChooseExportFile;

    QLabel* lblSearch = nullptr;
    LorvexTextBox* txtSearch = nullptr;
    QLabel* lblYear = nullptr;
    QComboBox* cboYear = nullptr;
    QLabel* lblPart = nullptr;
    QComboBox* cboPart = nullptr;
    QLabel* lblStatus = nullptr;
    QComboBox* cboStatus = nullptr; // All, Open, Overdue, Paid
    QLabel* lblInvoices = nullptr;
    QTableView* grdInvoices = nullptr;
    QLabel* lblSum[6] = {};                             // the captions: "Sub-total" ... "Total"
    QLabel* lblSumValue[6] = {};                        // the sums of the invoices shown
    QLabel *lblPaid = nullptr, *lblPaidValue = nullptr; // what was paid of the invoices shown
    QLabel *lblOpen = nullptr, *lblOpenValue = nullptr; // and what is open
    QLabel* lblPayments = nullptr;
    QTableWidget* grdPayments = nullptr; // the chosen invoice's payments, refunds, withdrawals
    QPushButton* cmdPayment = nullptr;
    QPushButton* cmdWithdraw = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblLeftOut = nullptr;  // the journal's lines that could not be moved into the store
    QLabel* lblReminder = nullptr; // the chosen invoice's last payment reminder
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdMail = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdFolder = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdCredit = nullptr; // "&Credit Invoice...", in the row below the others
    QPushButton* cmdRemind = nullptr;

    InvoiceListModel* Model() const { return model_; }

protected:
    void FormActivated() override;
    // The table's columns widen with it, as its font grows: a maximised window shows them whole.
    void resizeEvent(QResizeEvent* event) override;
    void FormDeactivated() override;

private:
    void FitColumns();
    void LoadStore();
    void ShowPeriod();
    // Asks the store anew for the rows of the period and the search.
    void Requery();
    void ShowSums();
    // The journal line of the chosen row, or -1 (with a beep) when no invoice is chosen.
    int ChosenRow() const;
    // The chosen invoice's last reminder, and whether it may have one.
    void ShowChosen();
    void cmdOpen_Click();
    void cmdMail_Click();
    void cmdExport_Click();
    void cmdRemind_Click();
    void cmdExit_Click();
    void cmdCredit_Click();
    void cmdPayment_Click();
    void cmdWithdraw_Click();
    // Lists the chosen invoice's payments and enables the payment buttons for it.
    void ShowPayments();
    // The rows anew after a payment, the same invoice chosen where it is still shown.
    void RequeryKeeping(qint64 invoiceId);

    InvoiceListModel* model_ = nullptr;
    QList<PaymentEntry> payments_; // of the chosen invoice, as grdPayments lists them
    qint64 allInvoices_ = 0;       // the invoices of the store, whatever is shown
};
