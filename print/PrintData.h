#pragma once
// Everything the printed invoice shows, captured from the windows at print time.
#include "app/LorvexVariables.h"
#include "app/Money.h"

#include <QDate>
#include <QList>
#include <QString>

struct InvoicePrintRow {
    QString quantity;    // grid column 1, as it stands
    QString description; // grid column 2
    QString price;       // grid column 3 (currency text)
    QString total;       // grid column 4 (currency text)
};

struct InvoicePrintData {
    BusinessIdentityRecord business;
    // Setup options
    bool remittance = true; // optReturn selected
    bool colour = true;     // ckColor ticked
    QString discountDays;   // cboDays text
    // Customer window
    QString customerName, customerStreet, customerSecondLine, customerCity, customerState,
        customerZip, customerAccount; // account: the customer's telephone
    // Invoice window
    QString invoiceNumber; // txtInvoiceNo text
    QString reference;     // txtPO text
    QDate date;            // today
    QList<InvoicePrintRow> rows;
    // Amount boxes (currency texts)
    QString subTotal, labor, shipping, misc, tax, grandTotal, discount;
    // The same amounts exactly as the invoice holds them (the journal's numbers).
    struct Exact {
        Money subTotal, labor, shipping, misc, tax, grandTotal, discount;
    } exact;
};
