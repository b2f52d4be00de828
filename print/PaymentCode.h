#pragma once
// The payment code of the printed invoice: an EPC "SEPA credit transfer" QR code that a banking
// app reads to fill in a transfer of the invoice's total, with the IBAN in words beside it.
#include "app/Money.h"
#include "print/PrintData.h"
#include "print/PrinterSurface.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

namespace PrintLayout {

// The code's text (EPC069-12, version 002, UTF-8): BCD, 002, 1, SCT, the BIC, the payee's name
// (at most 70 characters, fewer where wide characters would take the code past its 331 bytes),
// the IBAN, "EUR" and the amount with a full stop, an empty purpose and
// reference and the remittance "Invoice <number>", one a line. Empty when no code belongs on
// the invoice: no IBAN or name, a currency other than the euro (`currency`, ISO 4217), or an
// amount below 0.01 (a credit note, a zero total) or above 999999999.99.
QByteArray EpcPayload(const QString& name, const QString& iban, const QString& bic, Money total,
                      const QString& invoiceNumber, const QString& currency);

// The invoice number as the remittance names it: the invoice window's "Inv# 352-1" is 352-1.
QString PlainInvoiceNumber(const QString& shown);

// A QR code's modules, row by row; empty when the text does not fit one.
struct QrModules {
    int size = 0;
    QList<bool> dark;
    bool at(int x, int y) const { return dark[y * size + x]; }
};
// The text encoded as 8-bit data at error correction level M (libqrencode).
QrModules EncodeQr(const QByteArray& text);

// Where the code stands on page 1, in twips: the square of its modules, inside the header box
// at its bottom right, with its quiet zone of four modules clear of every printed word.
QRectF PaymentCodeSquare(int modules);

// Prints the code and, to its left, "IBAN " with the IBAN in groups of four (and "BIC " with
// the BIC), when the invoice carries one (EpcPayload). The position, font and colour in force
// are kept.
void PrintPaymentCode(PrinterSurface& surface, const InvoicePrintData& data);

} // namespace PrintLayout
