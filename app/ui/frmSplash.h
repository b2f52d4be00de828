#pragma once
// The main menu window: product name, version, legal notices, "Continue" and the menu.
#include "app/ui/FormService.h"

class QAction;
class QLabel;
class QPushButton;

class frmSplash : public LorvexForm {
    Q_OBJECT
public:
    frmSplash();

    QLabel* lblProductName = nullptr;
    QLabel* lblLegalNotice = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblWarning[2] = {nullptr, nullptr};
    QLabel* lblRunning = nullptr;
    QPushButton* cmdContinue = nullptr;
    QLabel* Image1 = nullptr;

    QAction* mnuFiles = nullptr;
    QAction* mnuCreate = nullptr;
    QAction* mnuVisit = nullptr;
    QAction* mnuBasic = nullptr;
    QAction* mnuInvoices = nullptr;
    // "Printed &Invoices", with the count of overdue invoices where there are any
    // ("Printed &Invoices (2 overdue)"): set at each activation and once the store is open.
    void ShowOverdueCount();
    QAction* mnuExit = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuHelp = nullptr;

    // The legal notice shown before the current year.
    static QString LegalNoticeText();

protected:
    void FormActivated() override;
    void FormAboutToClose(CloseReason reason) override;

private:
    void cmdContinue_Click();
    void mnuCreate_Click();
    void mnuAbout_Click();
};
