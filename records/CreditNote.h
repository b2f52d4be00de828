#pragma once
// The credit note of a confirmed invoice: made from the invoice as the store keeps it (its exact
// amounts negated, its own rates, options, business details, customer, sheet and currency), so
// that nothing is typed again and the pair adds up to exactly zero in every sum.
#include "records/InvoiceStore.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace CreditNote {

// Why the invoice cannot be credited; empty when it can. `creditNumber` is the number of the
// credit note that credits it already (empty: none does).
QString Refusal(const StoredInvoice& invoice, const QString& creditNumber);

// The question asked before a credit note is made.
QStringList Question(const StoredInvoice& invoice);

// The credit note of the invoice, numbered `number` (bare: "45-3") and dated `date`, recorded
// as nothing yet (state printed, no id): every amount of the invoice negated and shown in the
// locale's negative form, its lines and parts under the labels they had, no discount note or
// due date; with the invoice's e-invoice facts, those of its credit note (type 381, the invoice
// as the preceding one). LorvexFailure naming the invoice when an amount it shows is not the
// locale's own form of it (the locale changed since), so that no amount is shown but the
// invoice's own.
StoredInvoice Make(const StoredInvoice& invoice, const QString& number, const QDate& date);

} // namespace CreditNote
