#include "invoice/frmShell.h"

#include "app/ActiveResize.h"
#include "app/Controls.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/frmSplash.h"
#include "invoice/frmInvoice.h"

#include <QPushButton>

// Skeleton: caption, boxes and the two buttons; the full window is still to come.
frmShell::frmShell() {
    setObjectName(QStringLiteral("frmShell"));
    setWindowTitle(QStringLiteral("Customer Entry    "));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    for (LorvexTextBox** box : {&txtName, &txtStreet, &txtPO, &txtCity, &txtSt, &txtZip, &txtTel})
        *box = new LorvexTextBox(client);
    cmdSchedule = new QPushButton(QStringLiteral("&Continue"), client);
    cmdExit = new QPushButton(QStringLiteral("&Menu"), client);
    connect(cmdSchedule, &QPushButton::clicked, this, Guard([this] {
                FormService::Hide(this);
                FormService::Show(Forms::Invoice());
            }));
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] {
                FormService::Hide(this);
                FormService::Show(Forms::Splash());
            }));
    resize(400, 360);
}

void frmShell::FormCreated() {
    ActiveResize::FormCreated(this, true, QStringLiteral("LorvexFree"));
}
void frmShell::FormActivated() {
    for (LorvexTextBox* box : {txtName, txtStreet, txtPO, txtCity, txtSt, txtZip, txtTel})
        box->clear();
    txtName->setFocus();
}
void frmShell::FormDeactivated() {
    ActiveResize::FormDeactivated(this, true, QStringLiteral("LorvexFree"));
}
void frmShell::FormAboutToClose(CloseReason reason) {
    if (reason == CloseReason::User)
        LorvexRoutines::EndProgram();
}
