#pragma once
// Payment reminders: which invoice may have one, the letter's facts, where its PDF is kept, and
// the one road from the check to the reminder recorded in the store.
#include "print/PrintSheet.h"
#include "print/ReminderLetter.h"
#include "records/InvoiceStore.h"
#include "records/Payments.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace Reminders {

// Why the invoice gets no reminder today (a credit note, an invoice not overdue), said for the
// user; empty when it may have one.
QString Refusal(const StoredInvoice& invoice, const PaymentStanding& standing);

// The letter of a reminder sent today.
ReminderLetterData LetterOf(const StoredInvoice& invoice, const PaymentStanding& standing,
                            const QDate& today, const QString& sentence);

// The letter's PDF, relative to the Invoices folder, beside the invoice's archive copy and named
// after it: "2026/45-1-reminder-2026-03-01.pdf", or "... (2).pdf" for a second one that day, so
// that no file is ever overwritten. Where the invoice has no copy, its year's folder and its
// number.
QString ReminderFileName(const StoredInvoice& invoice, const QDate& today);

// Draws the letter as a PDF on the sheet for the data file `name`; LorvexFailure when it cannot.
using RenderLetter = std::function<QByteArray(const ReminderLetterData& letter,
                                              const PrintSheet& sheet, const QString& name)>;

struct SentReminder {
    StoredReminder reminder;
    QString path; // the PDF's full path
    ReminderLetterData letter;
};

// Sends the invoice's reminder today: the check (LorvexFailure with the refusal), the letter
// drawn on the invoice's own sheet, written whole under a free name beside the archive copy,
// then recorded in the store in one transaction. A file that cannot be written records nothing;
// a record that cannot be written takes the file back. The failure names the file and why.
SentReminder SendReminder(InvoiceStore& store, qint64 invoiceId, const QDate& today,
                          const QString& sentence, const RenderLetter& render);

} // namespace Reminders
