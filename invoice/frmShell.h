#pragma once
// The customer window: its seven boxes are the customer record of the invoice in progress.
#include "app/FormService.h"
#include "invoice/CustomerBlock.h"

class LorvexTextBox;
class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

class frmShell : public LorvexForm {
    Q_OBJECT
public:
    frmShell();

    // The text of the seven boxes, as typed.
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
    QPushButton* cmdSchedule = nullptr;
    QPushButton* cmdExit = nullptr;
    QAction* mnuUpgrade = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void FormActivated() override;

private:
    void cmdSchedule_Click();
    void cmdExit_Click();
};
