#pragma once
// The customer window: its seven boxes are the customer record of the invoice in progress.
#include "app/ui/FormService.h"
#include "print/CustomerBlock.h"
#include "records/CustomerRecords.h"

class LorvexTextBox;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStringListModel;

class frmShell : public LorvexForm {
    Q_OBJECT
public:
    frmShell();

    // The text of the seven boxes, as typed, with the country, VAT identifier and buyer
    // reference in their kept form.
    CustomerFields Customer() const;

    QLabel* Label1 = nullptr;
    QGroupBox* fraCustomer = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblStreet[2] = {nullptr, nullptr};
    QLabel* lblCity = nullptr;
    QLabel* lblSt = nullptr;
    QLabel* lblZip = nullptr;
    QLabel* lblTel = nullptr;
    LorvexTextBox* txtName = nullptr;
    LorvexTextBox* txtStreet = nullptr;
    LorvexTextBox* txtPO = nullptr;
    LorvexTextBox* txtCity = nullptr;
    LorvexTextBox* txtSt = nullptr;
    LorvexTextBox* txtZip = nullptr;
    LorvexTextBox* txtTel = nullptr;
    // For invoices within Europe, all optional: the country (the business's own by default),
    // the VAT identifier and the reference the buyer asked for.
    QLabel* lblCountry = nullptr;
    QLabel* lblVatId = nullptr;
    QLabel* lblBuyerReference = nullptr;
    QComboBox* cboCountry = nullptr;
    LorvexTextBox* txtVatId = nullptr;
    LorvexTextBox* txtBuyerReference = nullptr;
    QPushButton* cmdSchedule = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuUpgrade = nullptr;
    QLabel* Image1 = nullptr;
    // The remembered customers whose name holds the typed name, under the name box while it
    // is open; a pick fills every box. Its context menu forgets a customer.
    QListView* lstCustomers = nullptr;
    QMenu* mnuCustomer = nullptr;
    QAction* mnuForget = nullptr;

protected:
    void FormActivated() override;
    void FormDeactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every box as typed.
    CustomerFields Typed() const;
    void cmdSchedule_Click();
    void cmdExit_Click();
    // Offers the customers whose name holds the name box's text; closes the list when none does.
    void OfferCustomers();
    void CloseCustomerList();
    // Shows a country in the country box; one outside the list is added, not dropped.
    void ShowCountry(const QString& country);
    void PickCustomer(int row);
    void ForgetCustomer(int row);
    // Handles a key of the name box while the list is open; true when the list took it.
    bool CustomerListKey(int key);

    QList<CustomerFields> offered_; // the list's rows: the remembered customers offered
    QStringListModel* offeredNames_ = nullptr;
    int menuRow_ = -1; // the row whose context menu is open
};
