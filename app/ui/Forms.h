#pragma once
// The program-wide instance of each window. Each accessor answers the open instance, creating
// it (without showing it) when none is open. Between the invoice window and the invoice store,
// which it knows both, it hands on the print command's record.
#include "app/Money.h"
#include "invoice/PrintCommand.h"
#include "print/PrintData.h"

#include <QByteArray>
#include <QList>
#include <QString>

class frmSplash;
class frmSetup;
class frmShell;
class frmInvoice;
class frmInvoices;
class frmAbout;

class InvoiceDraft;
struct StoredInvoice;

namespace Forms {
frmSplash* Splash();
frmSetup* Setup();
frmShell* Shell();
frmInvoice* Invoice();
frmInvoices* Invoices();
frmAbout* About();

// The print command's record of the invoice in the invoice store (records/ProgramStore.h): why
// nothing can be recorded now (empty when it can); the invoice recorded as printed and not
// answered, from the one print data made for paper, copy and record, on the sheet of the job
// (its key; LorvexFailure when it cannot be recorded); taken back; confirmed with its
// customer; its PDF copy and journal line once the counter is saved.
QString PrintRecordFault();
qint64 RecordPrintedInvoice(const InvoicePrintData& data, const QString& number,
                            const QList<Money>& lineExtensions, const QList<Money>& linePrices = {},
                            const QByteArray& einvoice = {});

// With an e-invoice format set in the business details: the facts of the invoice as it goes to
// paper (kept with its record) and, when the rules need an item that is missing or in conflict,
// the one message that names them all. Without a format, both are empty.
struct EInvoiceCheck {
    QByteArray facts;
    QString problems;
};
EInvoiceCheck CheckEInvoice(const InvoiceDraft& draft, const InvoicePrintData& data,
                            const QString& number);
void DiscardPrintedInvoice(qint64 id);
void ConfirmPrintedInvoice(qint64 id);
void KeepConfirmedInvoice(qint64 id);
// The print command's steps for an invoice of the store printed under its own number (a credit
// note, or one a stop left part-way): recorded anew on the job's sheet before the job (its key
// into `id`), taken back after No or a failure, confirmed at Yes, its copy kept; the question
// and the retry asked as for every print. The caller fills the counter, the busy cursor and the
// end; `stored` and `id` must outlive the steps.
PrintCommandSteps StoredPrintSteps(const StoredInvoice& stored, qint64& id);
} // namespace Forms
