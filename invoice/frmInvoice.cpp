#include "invoice/frmInvoice.h"

#include "app/ActiveResize.h"
#include "app/Controls.h"
#include "app/Forms.h"
#include "app/LorvexRoutines.h"
#include "app/frmSplash.h"

#include <QPushButton>

// Skeleton: caption, "&Menu" and the close behaviour; the invoice itself is still to come.
frmInvoice::frmInvoice() {
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(QStringLiteral("Invoice Creation"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    cmdExit = new QPushButton(QStringLiteral("&Menu"), client);
    connect(cmdExit, &QPushButton::clicked, this, Guard([this] {
                FormService::Close(this);
                FormService::Show(Forms::Splash());
            }));
    SetCancelButton(this, cmdExit);
    resize(500, 450);
}

void frmInvoice::FormCreated() {
    ActiveResize::FormCreated(this, true, QStringLiteral("LorvexFree"));
}
void frmInvoice::FormDeactivated() {
    ActiveResize::FormDeactivated(this, true, QStringLiteral("LorvexFree"));
}
void frmInvoice::FormAboutToClose(CloseReason reason) {
    if (reason == CloseReason::User)
        LorvexRoutines::EndProgram();
}
