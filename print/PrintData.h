#pragma once
// Everything the printed invoice shows, captured from the windows at print time.
#include "app/LorvexVariables.h"
#include "app/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct InvoicePrintRow {
    QString quantity;    // grid column 1, as it stands
    QString description; // grid column 2
    QString price;       // grid column 3 (currency text)
    QString total;       // grid column 4 (currency text)
};

// One line of the tax per rate: "VAT 19 % of 24,00 €" and its tax; an untaxed rate's note (the
// exemption reason) stands below it.
struct InvoicePrintTaxLine {
    QString label;
    QString amount;
    QString note;
    friend bool operator==(const InvoicePrintTaxLine&, const InvoicePrintTaxLine&) = default;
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
    // The customer's country, VAT identifier and buyer reference, in their kept form; each may
    // be empty. Only the VAT identifier is printed (below the address), where given.
    QString customerCountry, customerVatId, customerBuyerReference;
    // Invoice window
    QString invoiceNumber; // txtInvoiceNo text
    QString reference;     // txtPO text
    QDate date;            // today
    QDate dueDate;         // the date plus the payment terms' days; invalid: no terms set
    // A credit note: the bare number and the date of the invoice it credits; an invoice leaves
    // the number empty. Its amounts are the credited invoice's, negated.
    QString creditedNumber;
    QDate creditedDate;
    bool isCreditNote() const { return !creditedNumber.isEmpty(); }
    QList<InvoicePrintRow> rows;
    // Each row's VAT rate ("7 %"), row by row, where the invoice has two rates; else empty.
    QStringList rowRates;
    // The seller's tax identifiers, each a line below the business block ("VAT ID: DE123456789").
    QStringList sellerLines;
    // The tax per rate; empty: the one "TAX" line.
    QList<InvoicePrintTaxLine> taxLines;
    // The account the payment code pays into; empty: no payment code.
    QString iban, bic;
    // Amount boxes (currency texts)
    QString subTotal, labor, shipping, misc, tax, grandTotal, discount;
    // The same amounts exactly as the invoice holds them (the journal's numbers).
    struct Exact {
        Money subTotal, labor, shipping, misc, tax, grandTotal, discount;
    } exact;
};
