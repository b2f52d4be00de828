#pragma once
// The invoice window driven as its user reaches and fills it, for the tests of the window.
#include "app/ui/FormService.h"
#include "app/ui/Forms.h"
#include "invoice/ui/frmInvoice.h"
#include "invoice/ui/frmShell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// Types into a box the way a user does: focus it, then the keys.
inline void TypeInto(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

// The customer window's "&Continue" with the given customer (the seven boxes, then the country,
// the VAT identifier and the buyer reference), as the user reaches the invoice window; nullptr
// when the invoice window does not become active.
inline frmInvoice* OpenInvoiceWindow(const QStringList& customer = {}) {
    frmShell* shell = Forms::Shell();
    FormService::Show(shell);
    const QList<QLineEdit*> boxes{
        shell->txtName, shell->txtStreet, shell->txtPO, shell->txtCity,  shell->txtSt,
        shell->txtZip,  shell->txtTel,    nullptr,      shell->txtVatId, shell->txtBuyerReference};
    for (int i = 0; i < customer.size(); ++i) {
        if (boxes[i])
            boxes[i]->setText(customer[i]);
        else
            shell->cboCountry->setCurrentIndex(shell->cboCountry->findText(customer[i]));
    }
    shell->cmdSchedule->click();
    frmInvoice* invoice = FormService::Find<frmInvoice>();
    if (invoice && !QTest::qWaitForWindowActive(invoice))
        return nullptr;
    return invoice;
}

// A line typed into the entry boxes and posted with a click on "Post".
inline void PostLine(frmInvoice* w, const QString& description, const QString& quantity,
                     const QString& price) {
    TypeInto(w->cboDescription->lineEdit(), description);
    TypeInto(w->txtQuantity, quantity);
    TypeInto(w->txtPrice, price);
    QTest::mouseClick(w->cmdPost, Qt::LeftButton);
}
