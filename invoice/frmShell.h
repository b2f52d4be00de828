#pragma once
// The customer window: its seven boxes are the customer record of the invoice in progress.
#include "app/FormService.h"

class LorvexTextBox;
class QPushButton;

class frmShell : public LorvexForm {
    Q_OBJECT
public:
    frmShell();

    LorvexTextBox* txtName = nullptr;
    LorvexTextBox* txtStreet = nullptr;
    LorvexTextBox* txtPO = nullptr;
    LorvexTextBox* txtCity = nullptr;
    LorvexTextBox* txtSt = nullptr;
    LorvexTextBox* txtZip = nullptr;
    LorvexTextBox* txtTel = nullptr;
    QPushButton* cmdSchedule = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void FormCreated() override;
    void FormActivated() override;
    void FormDeactivated() override;
    void FormAboutToClose(CloseReason reason) override;
};
