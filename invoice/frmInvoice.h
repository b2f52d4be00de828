#pragma once
// The invoice window: one invoice, built step by step, printed, then discarded.
#include "app/FormService.h"

class QPushButton;

class frmInvoice : public LorvexForm {
    Q_OBJECT
public:
    frmInvoice();

    QPushButton* cmdExit = nullptr;

protected:
    void FormCreated() override;
    void FormDeactivated() override;
    void FormAboutToClose(CloseReason reason) override;
};
